// The map file ".mapv4"/".mapv6": the document's fields and one record per
// node, in the framework's archive encoding.
#include "engine/AppGlobals.h"
#include "engine/ConsoleHelpers.h"
#include "engine/LangString.h"
#include "engine/OrbaMap.h"
#include "engine/PelwickIds.h"
#include "engine/RefusedFile.h"
#include "engine/TrapLog.h"
#include "platform/core/AnsweringWait.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Archive.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <cstring>

namespace {

// A node's record with every text empty; the list is never made longer
// than the file's bytes could fill, whatever count the file claims.
constexpr uint64_t kSmallestNodeBytes = 1 + 4 + 4 + 1 + 4 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 4 + 4 + 4 + 4 + 1 + 1
                                        + 1 + 4 + 4 + 4 + 4 + 4;
// What a node with the usual names and addresses takes, to size the save at once.
constexpr qsizetype kTypicalNodeBytes = 256;

// Takes the equal block read before, if any; else keeps this one, its texts
// shared through shareTexts, for the nodes after.
template<typename Block, typename ShareTexts>
void holdOnce(QSet<SharedBlock<Block>> &blocks, SharedBlock<Block> &block, ShareTexts shareTexts)
{
    if (const auto found = blocks.constFind(block); found != blocks.constEnd()) {
        block = *found;
        return;
    }
    shareTexts(block.edit());
    blocks.insert(block);
}

} // namespace

void Node::Serialize(platform::CArchive &ar)
{
    if (ar.IsStoring()) {
        const SnmpAccess &a = *m_access;
        const NodeExtras &e = *m_extras;
        const NodeProduct &p = *m_product;
        ar << m_cStatus << uint32_t(m_nPosX) << uint32_t(m_nPosY) << e.m_strImage << m_dwColor
           << a.m_strReadCommunity << a.m_strWriteCommunity << m_cKind << m_cLevel << m_strName
           << p.m_strModel << p.m_strFirmware << m_strMac << m_strIP << m_nId << m_nParentId
           << a.m_nV3SecurityLevel << a.m_nV3AuthProtocol << a.m_strV3AuthPassword << a.m_strV3PrivPassword
           << a.m_strV3User << a.m_nSnmpVersion << e.m_dwStorageAddress << e.m_nStorageState
           << e.m_nInterfaceIndex << e.m_nFailCount;
        return;
    }
    uint32_t x = 0;
    uint32_t y = 0;
    SnmpAccess &a = m_access.edit();
    NodeExtras &e = m_extras.edit();
    NodeProduct &p = m_product.edit();
    ar >> m_cStatus >> x >> y >> e.m_strImage >> m_dwColor >> a.m_strReadCommunity >> a.m_strWriteCommunity
        >> m_cKind >> m_cLevel >> m_strName >> p.m_strModel >> p.m_strFirmware >> m_strMac >> m_strIP
        >> m_nStoredId >> m_nStoredParentId >> a.m_nV3SecurityLevel >> a.m_nV3AuthProtocol
        >> a.m_strV3AuthPassword >> a.m_strV3PrivPassword >> a.m_strV3User >> a.m_nSnmpVersion
        >> e.m_dwStorageAddress >> e.m_nStorageState >> e.m_nInterfaceIndex >> e.m_nFailCount;
    m_nPosX = int32_t(x);
    m_nPosY = int32_t(y);
}

void OrbaMap::Serialize(platform::CArchive &ar)
{
    bool known = true;
    {
        // No worker sees a half-loaded list, and no SNMP exchange runs meanwhile.
        platform::CAutoCriticalSection document(&g_csDocument);
        platform::CAutoCriticalSection snmp(&g_csSnmp);
        if (ar.IsStoring())
            store(ar);
        else
            known = install(parse(ar));
    }
    if (!known)
        showFormatError();
}

void OrbaMap::showFormatError()
{
    // Shown with the locks released, so the workers go on while it waits.
    platform::MessageBox(0, LoadLangString(IDS_MAP_FORMAT_ERROR), QString(), MB_OK | MB_ICONSTOP);
}

void OrbaMap::store(platform::CArchive &ar)
{
    m_dwMagic = kMapMagic;
    ar << m_dwMagic << m_dwBackColor << m_strBackImage << uint32_t(m_nSortColumn) << uint32_t(m_nSortOrder)
       << m_dwListStyle << uint32_t(m_nodeList.size()) << uint32_t(g_nIpMode);
    for (uint8_t b : m_reserved)
        ar << b;
    for (Node &node : m_nodeList)
        node.Serialize(ar);
}

bool OrbaMap::readHead(platform::CArchive &ar, LoadedMap &read, uint32_t &count)
{
    ar >> read.magic;
    if (read.magic != kMapMagic) {
        // Of a foreign file only the list's sort and style are kept, as
        // they were read; a file too short for them keeps the old ones.
        try {
            ar >> read.color >> read.image >> read.sortColumn >> read.sortOrder >> read.style;
            read.listSettingsRead = true;
        } catch (const platform::CArchiveException &) {
        }
        return false;
    }
    ar >> read.color >> read.image >> read.sortColumn >> read.sortOrder >> read.style;
    read.listSettingsRead = true;
    ar >> count >> read.ipMode;
    for (uint8_t &b : read.reserved)
        ar >> b;
    return true;
}

OrbaMap::LoadedMap OrbaMap::parse(platform::CArchive &ar)
{
    // Everything is read before the document changes, so a file that ends
    // early leaves no half map behind.
    LoadedMap read;
    uint32_t count = 0;
    if (!readHead(ar, read, count))
        return read;
    // The count comes from the file: the list grows only as records are
    // actually read, so a false count ends at the end of the file.
    QList<Node> &nodes = read.nodes;
    nodes.reserve(qsizetype(std::min<uint64_t>(count, ar.BytesLeft() / kSmallestNodeBytes)));
    // Devices of a site mostly share their model, firmware and SNMP
    // settings, and most nodes keep the extras' initial values: equal texts
    // and equal blocks are held once, not once a node.
    QSet<QString> sharedTexts;
    const auto share = [&sharedTexts](QString &text) {
        if (const auto found = sharedTexts.constFind(text); found != sharedTexts.constEnd())
            text = *found;
        else
            sharedTexts.insert(text);
    };
    QSet<SharedSnmpAccess> sharedAccess{SharedSnmpAccess()};
    QSet<SharedBlock<NodeExtras>> sharedExtras{SharedBlock<NodeExtras>()};
    QSet<SharedBlock<NodeProduct>> sharedProducts{SharedBlock<NodeProduct>()};
    const QString unset = Node().m_strMac;
    Node node;
    for (uint32_t i = 0; i < count; ++i) {
        // Fresh blocks: the read's edits then copy nothing of the node before.
        node.m_access = SharedSnmpAccess();
        node.m_extras = SharedBlock<NodeExtras>();
        node.m_product = SharedBlock<NodeProduct>();
        node.Serialize(ar);
        if (node.m_cStatus != kStatusIgnore)
            node.m_cStatus = kStatusNormal;
        // Groups and devices whose MAC address was never read keep the new
        // node's "?", which takes no memory of its own.
        for (QString *text : {&node.m_strMac, &node.m_strIP})
            if (*text == unset)
                *text = unset;
        holdOnce(sharedAccess, node.m_access, [&share](SnmpAccess &a) {
            for (QString *text : {&a.m_strReadCommunity, &a.m_strWriteCommunity, &a.m_strV3User,
                                  &a.m_strV3AuthPassword, &a.m_strV3PrivPassword})
                share(*text);
        });
        holdOnce(sharedExtras, node.m_extras, [&share](NodeExtras &e) { share(e.m_strImage); });
        holdOnce(sharedProducts, node.m_product, [&share](NodeProduct &p) {
            share(p.m_strModel);
            share(p.m_strFirmware);
        });
        nodes.append(node);
    }
    return read;
}

bool OrbaMap::install(LoadedMap read)
{
    m_dwMagic = read.magic;
    if (read.listSettingsRead) {
        m_nSortColumn = int32_t(read.sortColumn);
        m_nSortOrder = int32_t(read.sortOrder);
        m_dwListStyle = read.style;
    }
    if (read.magic != kMapMagic) {
        m_dwBackColor = 0xFFFFFF;
        m_strBackImage.clear();
        return false;
    }
    m_dwBackColor = read.color;
    m_strBackImage = read.image;
    m_reserved = read.reserved;
    m_nodeList = std::move(read.nodes);
    g_nIpMode = int32_t(read.ipMode);
    // The map's address family decides which of this computer's addresses count.
    CollectLocalAddresses(g_strLocalAddress);
    BeginTrapLogPeriod();
    return true;
}

BOOL OrbaMap::ReadMapFile(const QString &path, QString *error)
{
    return readMap(path, error) == MapRead::Read;
}

OrbaMap::MapRead OrbaMap::readMap(const QString &path, QString *error, platform::FileTrust trust)
{
    // The file is read and parsed away from the window thread, which a big
    // map would hold too long; the map changes only afterwards, on the
    // calling thread, so a file that cannot be read leaves the open map as
    // it was. Read at once, as the archive asks for the bytes left before
    // every value, which a file answers with a system call each time.
    struct FileRead
    {
        platform::RegularFileRead file;
        QString failure;
        std::optional<LoadedMap> loaded;
    };
    // Messages to the windows wait meanwhile: they are handled after the
    // open, against the map it gives, as they would be without the worker.
    std::optional<FileRead> read = platform::RunWhileAnswering([path, trust] {
        FileRead taken;
        taken.file = platform::ReadRegularFile(path, kLargestMapFile, trust);
        if (taken.file.outcome != platform::RegularFileRead::Outcome::Read)
            return taken;
        // The map opened at start or by the user: a save of it killed half
        // way in an earlier run may have left copies beside the file.
        if (const platform::SaveTarget saved = platform::ResolveSaveTarget(path);
            saved.outcome == platform::SaveTarget::Outcome::Ready)
            platform::RemoveStaleTemporaryFiles(saved.file);
        try {
            platform::CArchive ar(&taken.file.bytes, platform::CArchive::load);
            taken.loaded = parse(ar);
        } catch (const platform::CArchiveException &e) {
            taken.failure = QString::fromLatin1(e.what());
        }
        return taken;
    }, platform::HeldBack::UserInputAndMessages);
    // A program on its way out opens no map: the open one stays.
    if (!read)
        return MapRead::Unreadable;
    const platform::RegularFileRead &file = read->file;
    const QString &failure = read->failure;
    std::optional<LoadedMap> &loaded = read->loaded;
    switch (file.outcome) {
    case platform::RegularFileRead::Outcome::Unreadable:
        if (error)
            *error = QString::fromLocal8Bit(strerror(file.error));
        return MapRead::Unreadable;
    case platform::RegularFileRead::Outcome::Refused:
        if (error)
            *error = RefusedFileText(*file.refusal);
        return MapRead::Unreadable;
    case platform::RegularFileRead::Outcome::NotRegular:
    case platform::RegularFileRead::Outcome::TooLarge:
        // No map can be a pipe, a device or that large: refused as a file
        // of another format is.
        loaded = LoadedMap();
        break;
    case platform::RegularFileRead::Outcome::Read:
        break;
    }
    if (error && !failure.isEmpty())
        *error = failure;
    g_strMapFilePath = path;
    SetPathName(path);
    m_heldFile.reset();
    DeleteContents();
    if (!loaded)
        return MapRead::Damaged;
    bool known = true;
    {
        platform::CAutoCriticalSection document(&g_csDocument);
        platform::CAutoCriticalSection snmp(&g_csSnmp);
        known = install(std::move(*loaded));
    }
    SetModifiedFlag(FALSE);
    if (!known) {
        showFormatError();
        return MapRead::Read;
    }
    m_heldFile = file.id;
    return MapRead::Read;
}

BOOL OrbaMap::WriteMapFile(const QString &path, QString *error)
{
    return WriteMapFile(path, platform::ResolveSaveTarget(path), error);
}

BOOL OrbaMap::WriteMapFile(const QString &path, const platform::SaveTarget &target, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return FALSE;
    };
    if (target.outcome == platform::SaveTarget::Outcome::ForeignLink)
        return fail(LoadLangString(IDS_SAVE_FOREIGN_LINK).arg(target.link, target.linkOwner));
    // The temporary file comes first: a folder that cannot take it fails
    // before a large map is stored.
    platform::AtomicFileWriter writer(target);
    platform::AtomicFileResult saved = writer.open();
    if (saved.ok()) {
        QByteArray bytes;
        bytes.reserve(m_nodeList.size() * kTypicalNodeBytes + 256);
        platform::CArchive ar(&bytes, platform::CArchive::store);
        Serialize(ar);
        writer.write(bytes);
        saved = writer.commit();
    }
    if (saved.failedAt == platform::AtomicFileStep::FolderChanged)
        return fail(LoadLangString(IDS_MAP_FOLDER_CHANGED_DURING_SAVE).arg(saved.changedFolder, target.file));
    if (saved.failedAt == platform::AtomicFileStep::Swapped)
        return fail(saved.keptAt.isEmpty() ? LoadLangString(IDS_MAP_LOST_DURING_SAVE).arg(target.file)
                                           : LoadLangString(IDS_MAP_REPLACED_DURING_SAVE).arg(target.file, saved.keptAt));
    if (!saved.ok())
        return fail(QString::fromLocal8Bit(strerror(saved.error)));
    g_strMapFilePath = path;
    SetPathName(path);
    m_heldFile = saved.written;
    SetModifiedFlag(FALSE);
    return TRUE;
}

bool OrbaMap::HoldsFileAt(const QString &path) const
{
    return m_heldFile && platform::FileIdOf(path) == m_heldFile;
}

int64_t OrbaMap::NodeCountOfFile(const QString &path, platform::FileTrust trust,
                                 std::optional<platform::FileRefusal> *refusal)
{
    platform::RegularFileRead file = platform::ReadRegularFile(path, kLargestMapFile, trust);
    if (refusal)
        *refusal = file.refusal;
    if (file.outcome != platform::RegularFileRead::Outcome::Read)
        return -1;
    platform::CArchive ar(&file.bytes, platform::CArchive::load);
    LoadedMap head;
    uint32_t count = 0;
    try {
        if (!readHead(ar, head, count))
            return -1;
    } catch (const platform::CArchiveException &) {
        return -1;
    }
    // What the file holds, whatever count it claims.
    int64_t read = 0;
    Node node;
    try {
        for (; read < count; ++read)
            node.Serialize(ar);
    } catch (const platform::CArchiveException &) {
    }
    return read;
}
