// The map file ".mapv4"/".mapv6": the document's fields and one record per
// node, in the framework's archive encoding.
#include "engine/AppGlobals.h"
#include "engine/ConsoleHelpers.h"
#include "engine/LangString.h"
#include "engine/OrbaMap.h"
#include "engine/PelwickIds.h"
#include "engine/TrapLog.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/Archive.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace {

// A node's record with every text empty; the list is never made longer
// than the file's bytes could fill, whatever count the file claims.
constexpr uint64_t kSmallestNodeBytes = 1 + 4 + 4 + 1 + 4 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 4 + 4 + 4 + 4 + 1 + 1
                                        + 1 + 4 + 4 + 4 + 4 + 4;
// What a node with the usual names and addresses takes, to size the save at once.
constexpr qsizetype kTypicalNodeBytes = 256;

} // namespace

void Node::Serialize(platform::CArchive &ar)
{
    if (ar.IsStoring()) {
        ar << m_cStatus << uint32_t(m_nPosX) << uint32_t(m_nPosY) << m_strImage << m_dwColor
           << m_strReadCommunity << m_strWriteCommunity << m_cKind << m_cLevel << m_strName
           << m_strModel << m_strFirmware << m_strMac << m_strIP << m_nId << m_nParentId
           << m_nV3SecurityLevel << m_nV3AuthProtocol << m_strV3AuthPassword << m_strV3PrivPassword
           << m_strV3User << m_nSnmpVersion << m_dwStorageAddress << m_nStorageState
           << m_nInterfaceIndex << m_nFailCount;
        return;
    }
    uint32_t x = 0;
    uint32_t y = 0;
    ar >> m_cStatus >> x >> y >> m_strImage >> m_dwColor >> m_strReadCommunity >> m_strWriteCommunity
        >> m_cKind >> m_cLevel >> m_strName >> m_strModel >> m_strFirmware >> m_strMac >> m_strIP
        >> m_nStoredId >> m_nStoredParentId >> m_nV3SecurityLevel >> m_nV3AuthProtocol
        >> m_strV3AuthPassword >> m_strV3PrivPassword >> m_strV3User >> m_nSnmpVersion
        >> m_dwStorageAddress >> m_nStorageState >> m_nInterfaceIndex >> m_nFailCount;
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
            known = load(ar);
    }
    // Shown with the locks released, so the workers go on while it waits.
    if (!known)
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

bool OrbaMap::load(platform::CArchive &ar)
{
    // Everything is read before the document changes, so a file that ends
    // early leaves no half map behind.
    uint32_t magic = 0;
    ar >> magic;
    m_dwMagic = magic;
    uint32_t color = 0, sortColumn = 0, sortOrder = 0, style = 0;
    QString image;
    if (magic != kMapMagic) {
        // Of a foreign file only the list's sort and style are kept, as
        // they were read; a file too short for them keeps the old ones.
        try {
            ar >> color >> image >> sortColumn >> sortOrder >> style;
            m_nSortColumn = int32_t(sortColumn);
            m_nSortOrder = int32_t(sortOrder);
            m_dwListStyle = style;
        } catch (const platform::CArchiveException &) {
        }
        m_dwBackColor = 0xFFFFFF;
        m_strBackImage.clear();
        return false;
    }
    ar >> color >> image >> sortColumn >> sortOrder >> style;
    uint32_t count = 0, ipMode = 0;
    ar >> count >> ipMode;
    std::array<uint8_t, 64> reserved{};
    for (uint8_t &b : reserved)
        ar >> b;
    // The count comes from the file: the list grows only as records are
    // actually read, so a false count ends at the end of the file.
    QList<Node> nodes;
    nodes.reserve(qsizetype(std::min<uint64_t>(count, ar.BytesLeft() / kSmallestNodeBytes)));
    // Devices of a site mostly share their model, firmware, communities and
    // SNMPv3 settings: equal texts are held once, not once a device.
    QSet<QString> shared;
    const auto share = [&shared](QString &text) {
        if (const auto found = shared.constFind(text); found != shared.constEnd())
            text = *found;
        else
            shared.insert(text);
    };
    Node node;
    for (uint32_t i = 0; i < count; ++i) {
        node.Serialize(ar);
        if (node.m_cStatus != kStatusIgnore)
            node.m_cStatus = kStatusNormal;
        for (QString *text : {&node.m_strModel, &node.m_strFirmware, &node.m_strReadCommunity,
                              &node.m_strWriteCommunity, &node.m_strV3User, &node.m_strV3AuthPassword,
                              &node.m_strV3PrivPassword})
            share(*text);
        nodes.append(node);
    }
    m_dwBackColor = color;
    m_strBackImage = image;
    m_nSortColumn = int32_t(sortColumn);
    m_nSortOrder = int32_t(sortOrder);
    m_dwListStyle = style;
    m_reserved = reserved;
    m_nodeList = std::move(nodes);
    g_nIpMode = int32_t(ipMode);
    // The map's address family decides which of this computer's addresses count.
    CollectLocalAddresses(g_strLocalAddress);
    BeginTrapLogPeriod();
    return true;
}

BOOL OrbaMap::ReadMapFile(const QString &path, QString *error)
{
    return readMap(path, error) == MapRead::Read;
}

OrbaMap::MapRead OrbaMap::readMap(const QString &path, QString *error)
{
    // Read whole before anything changes, so a file that cannot be read
    // leaves the open map as it was; and at once, as the archive asks for
    // the bytes left before every value, which a file answers with a system
    // call each time.
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        // Qt gives no reason of its own for a folder.
        if (error)
            *error = QFileInfo(path).isDir() ? QString::fromLocal8Bit(strerror(EISDIR)) : file.errorString();
        return MapRead::Unreadable;
    }
    file.close();
    // The map opened at start or by the user: a save of it killed half way
    // in an earlier run may have left copies.
    platform::RemoveStaleTemporaryFiles(path);
    g_strMapFilePath = path;
    SetPathName(path);
    m_bFileHoldsThisMap = false;
    DeleteContents();
    try {
        platform::CArchive ar(&bytes, platform::CArchive::load);
        Serialize(ar);
    } catch (const platform::CArchiveException &e) {
        if (error)
            *error = QString::fromLatin1(e.what());
        return MapRead::Damaged;
    }
    SetModifiedFlag(FALSE);
    m_bFileHoldsThisMap = true;
    return MapRead::Read;
}

BOOL OrbaMap::WriteMapFile(const QString &path, QString *error)
{
    QByteArray bytes;
    bytes.reserve(m_nodeList.size() * kTypicalNodeBytes + 256);
    platform::CArchive ar(&bytes, platform::CArchive::store);
    Serialize(ar);
    if (const platform::AtomicFileResult saved = platform::ReplaceFileAtomically(path, bytes); !saved.ok()) {
        if (error)
            *error = QString::fromLocal8Bit(strerror(saved.error));
        return FALSE;
    }
    g_strMapFilePath = path;
    SetPathName(path);
    m_bFileHoldsThisMap = true;
    SetModifiedFlag(FALSE);
    return TRUE;
}

int64_t MapFileNodeCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QByteArray bytes = file.readAll();
    try {
        platform::CArchive ar(&bytes, platform::CArchive::load);
        uint32_t magic = 0, color = 0, sortColumn = 0, sortOrder = 0, style = 0, count = 0;
        QString image;
        ar >> magic;
        if (magic != kMapMagic)
            return -1;
        ar >> color >> image >> sortColumn >> sortOrder >> style >> count;
        return count;
    } catch (const platform::CArchiveException &) {
        return -1;
    }
}
