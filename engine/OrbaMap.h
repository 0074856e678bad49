#pragma once
// The open network map: its nodes, the polling thread's address list, the
// display settings of the device list, the map file it is kept in, and the
// workers that watch its devices. The console's document is this map with
// the framework's document around it.
// The node and IpStatus lists are guarded by the document lock. The
// operations here take it themselves; code that walks the lists itself (the
// trap receiver, the poller, the status roll-up, the views and the device
// monitor feed) holds it for the whole walk. Only the poller changes the
// IpStatus list, so the poller alone may read it without the lock.
#include "engine/IpStatus.h"
#include "engine/Node.h"
#include "engine/NodeDescription.h"
#include "platform/core/RegularFile.h"
#include "platform/core/StopSignal.h"
#include "platform/core/WinTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class CArchive;
class CWinThread;
}

constexpr uint32_t kMapMagic = 0x12345695;
constexpr uint32_t kListStyleIcon = 520;
constexpr uint32_t kListStyleReport = 521;
// No map file is larger: 100,000 nodes, ten times the most the console is
// built to watch, of 640 bytes each, more than twice the usual. The layout
// sets no bound of its own (a 32-bit count, texts of up to 2^32
// characters), so a larger file is taken for something other than a map
// rather than read into memory.
constexpr qint64 kLargestMapFile = 64 * 1024 * 1024;

class OrbaMap
{
public:
    OrbaMap();
    // The workers end before the lists they read go.
    virtual ~OrbaMap();
    OrbaMap(const OrbaMap &) = delete;
    OrbaMap &operator=(const OrbaMap &) = delete;

    // Starts the poller, the trap receiver and the log download workers the
    // program named; they end with StopWorkers. A map made without the
    // program (tests) starts none.
    void StartWorkers();

    // Map file. Storing and loading hold the document lock, then the SNMP
    // request lock. A load reads the whole file before the map changes: a
    // file that ends early leaves an empty map and throws
    // platform::CArchiveException. A file of another format shows "The Map
    // File Format Error !" and leaves an empty map.
    virtual void Serialize(platform::CArchive &ar);
    // Empties the map; the IpStatus list, the list style, the reserved bytes
    // and the IP mode stay. A document also refreshes its views.
    virtual void DeleteContents();
    // Whether the map changed since it was read or written. A document keeps
    // the flag as its framework does, so that both see one flag.
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
    virtual BOOL IsModified() const { return m_bModified; }
    // The file the map was read from or written to is now its file; a
    // document keeps it as its path and name (the map alone keeps none).
    virtual void SetPathName(const QString &path) { (void)path; }
    // Reads the map at `path` (the map's path, and the one to load at the
    // next start, follow it); FALSE, with the reason in `error`, when it
    // fails. A file that cannot be read leaves the map and its path as they
    // were; one that is read but is cut short leaves an empty map under its
    // path. A pipe, a device or a file larger than any map is not read, and
    // is refused as a file of another format is. A load starts a new period
    // of the trap log.
    BOOL ReadMapFile(const QString &path, QString *error = nullptr);
    // Writes the map to `path` through a temporary file in the same folder
    // that replaces the old one only when complete; created owner-only, as
    // it holds communities and SNMPv3 passwords. A link at `path` to a
    // regular file is kept, and that file written, unless it is another
    // user's in a folder every user may write. Written, `path` becomes the
    // map's path. FALSE, with the reason in `error`, leaves the map's path
    // and its modified flag as they were, and the old file, unless another
    // program replaced it during the save: then the reason tells where the
    // map is.
    BOOL WriteMapFile(const QString &path, QString *error = nullptr);
    // The same, to the file a save to `path` was found to go to before.
    BOOL WriteMapFile(const QString &path, const platform::SaveTarget &target, QString *error = nullptr);
    // Whether the file at `path` (a link followed) is the one this map was
    // read from or last written to.
    bool HoldsFileAt(const QString &path) const;
    // The number of node records the map file at `path` holds, whatever its
    // count claims; -1 when it cannot be read or is no map file, with the
    // refusal in `refusal` (when given) when it was not one to take.
    static int64_t NodeCountOfFile(const QString &path, platform::FileTrust trust = platform::FileTrust::Chosen,
                                   std::optional<platform::FileRefusal> *refusal = nullptr);

    // Node-list operations. Ids are tree item handles; the root's id is
    // m_nRootId, and where said, 0 counts as the root too.
    uint8_t GetNodeKind(uint32_t id);
    QString GetNodeAddress(uint32_t id);
    QString GetNodeFirmware(uint32_t id);
    QString GetNodeMac(uint32_t id);
    uint8_t GetNodeStatus(uint32_t id);
    uint32_t GetChildIdAt(uint32_t storedId, uint8_t level);
    uint32_t GetParentId(uint32_t id);
    QString GetNodeName(uint32_t id);
    QString GetParentName(uint32_t id);
    QString FindNameByAddress(const QString &address);
    int CountDevices();
    // Whether CountDevices would be 1 or more, without counting a whole map:
    // the commands ask it whenever the window is idle.
    bool HasDevices();
    int IsDeviceAddressInMap(const QString &address);
    uint8_t GetNodeLevel(uint32_t id);
    uint32_t GetGroupColour(uint32_t id);
    QString GetGroupImage(uint32_t id);
    // A node that is not in the map gives a new Node.
    Node GetNodeCopy(uint32_t id);
    void PasteNodes(uint32_t parentId);
    // Removes the node and every node below it; the addresses of the
    // devices among them go to `deviceAddresses` when given.
    BOOL DeleteSubtree(uint32_t id, QStringList *deviceAddresses = nullptr);
    BOOL SetNodePosition(uint32_t id, int32_t x, int32_t y);
    BOOL SetNodeName(uint32_t id, const QByteArray &ansiName);
    BOOL SetGroupColour(uint32_t id, uint32_t color);
    BOOL SetGroupImage(uint32_t id, const QString &image);
    void AddNode(NodeDescription description);
    void RenameByAddress(const Node &node, QList<uint32_t> &ids);
    BOOL HasSiblingWithAddress(const Node &node, uint32_t parentId);
    BOOL HasSiblingWithName(const QByteArray &ansiName, uint32_t parentId);

    // Grows, under the document lock, each time the map is emptied for a new
    // map or an open: a poller cycle over the map before ends at its next
    // device, and what it found there is not written.
    uint64_t MapGeneration() const { return m_mapGeneration.load(std::memory_order_acquire); }

    // Raised when the document goes: its worker threads end at their next step.
    const platform::StopSignal &WorkerStop() const { return m_workerStop; }
    // Raises the stop and waits for the workers this document started, the
    // trap receiver first, then the poller, so that neither posts to the
    // frame nor reads the map afterwards. A second call does nothing.
    void StopWorkers();

    uint32_t m_dwMagic = kMapMagic;
    QList<Node> m_nodeList;
    uint32_t m_dwBackColor = 0xFFFFFF;
    QString m_strBackImage;
    int32_t m_nSortColumn = 0;
    int32_t m_nSortOrder = 0;
    uint32_t m_dwListStyle = kListStyleIcon;
    QList<IpStatus> m_ipStatusList;
    uint32_t m_nCurrentGroup = 0;
    uint32_t m_nPreviousGroup = 0;
    int m_bRebuildTree = 0;
    int m_bRebuildTree2 = 0;
    int m_bCutMode = 0;
    uint32_t m_nRootId = 0;
    std::array<uint8_t, 64> m_reserved{};

protected:
    enum class MapRead { Read, Unreadable, Damaged };
    MapRead readMap(const QString &path, QString *error,
                    platform::FileTrust trust = platform::FileTrust::Chosen);
    // The file this map was read from or last written to; none for a new
    // map and one read from a file of another format.
    std::optional<platform::FileId> m_heldFile;

private:
    // A map file as read, before the map takes it.
    struct LoadedMap
    {
        uint32_t magic = 0;
        uint32_t color = 0;
        QString image;
        bool listSettingsRead = false;
        uint32_t sortColumn = 0;
        uint32_t sortOrder = 0;
        uint32_t style = 0;
        uint32_t ipMode = 0;
        std::array<uint8_t, 64> reserved{};
        QList<Node> nodes;
    };
    void store(platform::CArchive &ar);
    // Reads the fields before the nodes; false, the list settings read when
    // they were there, for a file of another format.
    static bool readHead(platform::CArchive &ar, LoadedMap &read, uint32_t &count);
    // Reads a whole map file; touches nothing of the map or the program.
    static LoadedMap parse(platform::CArchive &ar);
    // The map takes what was read; the caller holds the document lock, then
    // the SNMP request lock. False for a file of another format.
    bool install(LoadedMap read);
    static void showFormatError();
    // Index of the first node with `id`, -1 when none; caller holds the lock.
    qsizetype indexOf(uint32_t id) const;
    uint32_t parentOf(uint32_t parentId) const { return parentId == m_nRootId ? 0 : parentId; }

    std::atomic<uint64_t> m_mapGeneration{0};
    platform::StopSignal m_workerStop;
    std::vector<std::unique_ptr<platform::CWinThread>> m_workers;
    BOOL m_bModified = FALSE;
};

// 1 when an IpStatus record of the document has exactly that address.
int IsInIpStatusList(const QString &address, OrbaMap *document);
// Leaves the first record of each address, the records in their order: the
// list that asking IsInIpStatusList before each append would have built.
void KeepFirstRecordOfEachAddress(QList<IpStatus> &records);
// The worst status of the direct members of `parentId`, Ignore left out;
// 0 when there is none. The caller holds the document lock.
uint8_t GetGroupHighestStatus(int32_t parentId, OrbaMap *document);

// The last part of `path` after its last '/', cut before its first '.';
// empty parts do not count.
void GetFileTitleWithoutExtension(QString &path);
// The name a map is shown by: the path itself, or its file title when it has folders.
QString MapNameOf(const QString &path);
