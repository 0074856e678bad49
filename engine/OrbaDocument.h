#pragma once
// The open network map: its nodes, the polling thread's address list, the
// display settings of the device list, and the map file it is kept in.
// The node and IpStatus lists are guarded by the document lock. The
// operations here take it themselves; code that walks the lists itself (the
// trap receiver, the poller, the status roll-up, the views and the device
// monitor feed) holds it for the whole walk. Only the poller changes the
// IpStatus list, so the poller alone may read it without the lock.
#include "engine/IpStatus.h"
#include "engine/Node.h"
#include "engine/NodeDescription.h"
#include "platform/core/StopSignal.h"
#include "platform/core/WinTypes.h"
#include "platform/framework/Document.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class CWinThread;
}

constexpr uint32_t kMapMagic = 0x12345695;
constexpr uint32_t kListStyleIcon = 520;
constexpr uint32_t kListStyleReport = 521;

class OrbaDocument : public framework::CDocument
{
public:
    OrbaDocument();
    // The workers end before the lists they read go.
    ~OrbaDocument() override;
    OrbaDocument(const OrbaDocument &) = delete;
    OrbaDocument &operator=(const OrbaDocument &) = delete;

    // Map file. Storing and loading hold the document lock, then the SNMP
    // request lock. A load reads the whole file before the map changes: a
    // file that ends early leaves an empty map and throws
    // framework::CArchiveException. A file of another format shows "The Map
    // File Format Error !" and leaves an empty map.
    void Serialize(framework::CArchive &ar) override;
    // Empties the map; the IpStatus list, the list style, the reserved bytes
    // and the IP mode stay.
    void DeleteContents() override;
    // The framework's new map, then the main window is asked for the default map.
    BOOL OnNewDocument() override;
    // Opens or saves the map at `path`; a failure is reported. Afterwards the
    // main window learns the list style and the map's name, except after a
    // file that could not be read, which changes nothing.
    BOOL OnOpenDocument(const QString &path) override;
    BOOL OnSaveDocument(const QString &path) override;
    // Asks before a modified map is left; it offers no saving.
    BOOL CanCloseFrame(framework::CFrameWnd *frame) override;
    // Reads the map at `path` (the map path follows it); FALSE, with the
    // reason in `error`, when it fails. A file that cannot be read leaves
    // the map and the map path as they were; one that is read but is cut
    // short leaves an empty map under its path. A load starts a new period
    // of the trap log.
    BOOL ReadMapFile(const QString &path, QString *error = nullptr);
    // Writes the map to `path` through a temporary file in the same folder
    // that replaces the old one only when complete; created owner-only, as
    // it holds communities and SNMPv3 passwords.
    // FALSE, with the reason in `error`, leaves the old file as it was.
    BOOL WriteMapFile(const QString &path, QString *error = nullptr);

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
    BOOL DeleteSubtree(uint32_t id);
    BOOL SetNodePosition(uint32_t id, int32_t x, int32_t y);
    BOOL SetNodeName(uint32_t id, const QByteArray &ansiName);
    BOOL SetGroupColour(uint32_t id, uint32_t color);
    BOOL SetGroupImage(uint32_t id, const QString &image);
    void AddNode(NodeDescription description);
    void RenameByAddress(const Node &node, QList<uint32_t> &ids);
    BOOL HasSiblingWithAddress(const Node &node, uint32_t parentId);
    BOOL HasSiblingWithName(const QByteArray &ansiName, uint32_t parentId);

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

private:
    enum class MapRead { Read, Unreadable, Damaged };
    MapRead readMap(const QString &path, QString *error);
    void store(framework::CArchive &ar);
    // False for a file of another format.
    bool load(framework::CArchive &ar);
    // Index of the first node with `id`, -1 when none; caller holds the lock.
    qsizetype indexOf(uint32_t id) const;
    uint32_t parentOf(uint32_t parentId) const { return parentId == m_nRootId ? 0 : parentId; }

    platform::StopSignal m_workerStop;
    std::vector<std::unique_ptr<platform::CWinThread>> m_workers;

    // The map names handed to the main window; they outlive the posts.
    QString m_strOpenedMapName;
    QString m_strSavedMapName;
};

// 1 when an IpStatus record of the document has exactly that address.
int IsInIpStatusList(const QString &address, OrbaDocument *document);
// The worst status of the direct members of `parentId`, Ignore left out;
// 0 when there is none. The caller holds the document lock.
uint8_t GetGroupHighestStatus(int32_t parentId, OrbaDocument *document);

// The last part of `path` after its last '/', cut before its first '.';
// empty parts do not count.
void GetFileTitleWithoutExtension(QString &path);
// The name a map is shown by: the path itself, or its file title when it has folders.
QString MapNameOf(const QString &path);
