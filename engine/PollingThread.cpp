#include "engine/PollingThread.h"

#include "engine/SystemLog.h"
#include "engine/AppGlobals.h"
#include "engine/ConsoleHelpers.h"
#include "engine/LangString.h"
#include "engine/ModelCode.h"
#include "engine/OrbaMap.h"
#include "engine/PelwickIds.h"
#include "engine/PollingThreadStorage.h"
#include "engine/SnmpRequests.h"
#include "engine/StorageBoxInfo.h"
#include "engine/TftpStatusRead.h"
#include "engine/TrapEventIndex.h"
#include "engine/TrapLog.h"
#include "platform/core/Clock.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/Thread.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr int32_t kCodeLink = 98;
constexpr int32_t kCodeTrapTable = 99;
constexpr uint8_t kKindLost = 3;
constexpr uint8_t kKindRegained = 4;
// Severities are the statuses the events stand for.
constexpr uint8_t kSeverityNormal = 0;
constexpr uint8_t kSeverityCFail = 1;
constexpr uint8_t kSeverityDisconnect = 2;

// States of the trap-log queries.
constexpr int kStateLost = 1;

constexpr uint32_t kPauseBetweenDevices = 5;
constexpr uint32_t kPauseAfterSilentDevice = 1000;
constexpr uint32_t kPauseBeforeAskingAgain = 2000;
constexpr uint32_t kPauseAfterCycle = 5000;
constexpr int kTableCheckEvery = 30;
constexpr int kStatusReadTries = 2;
// A model whose trap receiver table is never checked.
const QString kModelWithoutTable = QStringLiteral("20010005");

IpStatus watchedDevice(const Node &node)
{
    IpStatus device;
    device.m_strIP = node.m_strIP;
    device.m_strName = node.m_strName;
    device.m_product = node.m_product;
    device.m_access = node.m_access;
    return device;
}

} // namespace

Poller::Poller(OrbaMap *document, TrapTableLibrary library, const platform::StopSignal *stop)
    : m_document(document), m_library(library), m_stop(stop)
{
}

bool Poller::pause(uint32_t milliseconds)
{
    if (!m_stop) {
        platform::Sleep(milliseconds);
        return true;
    }
    return platform::Sleep(milliseconds, *m_stop);
}

void Poller::Start()
{
    BeginTrapLogPeriod();
    WriteSystemLog(LoadLangString(IDS_STARTUP_MESSAGE), QString(), kSysLogSourceOnly, -1);
    m_cycle = 1;
}

// What the table checks of one cycle share: this computer's addresses, read
// when the first device is checked, and the requests with their sockets.
// Made anew each cycle that checks, so a changed address of this computer
// shows at the next check.
struct Poller::TableChecks
{
    LocalAddressBook addresses;
    TrapTableCheck tables;
};

// What the devices of one cycle share: the status reads' sockets, the look
// at the trap log, and the table checks once the first device is checked.
struct Poller::CycleState
{
    TftpStatusReads reads;
    TrapLogLook log;
    std::optional<TableChecks> checks;
};

void Poller::RunCycle()
{
    queryNodes();
    // Only this thread changes the list, and only in queryNodes.
    const QList<IpStatus> watched = m_document->m_ipStatusList;
    CycleState cycle;
    for (const IpStatus &device : watched) {
        if (stopping())
            return;
        // A map of thousands of silent devices would otherwise keep the
        // one opened after it unwatched for hours.
        if (mapReplaced()) {
            cycle.reads.flush();
            return;
        }
        watchDevice(device, cycle);
    }
    // The last device's acknowledgement does not wait out the pause.
    cycle.reads.flush();
    if (pause(kPauseAfterCycle))
        ++m_cycle;
}

void Poller::queryNodes()
{
    // A storage read's fault box waits for the user, and the user-interface
    // thread may be waiting for the document lock: it is shown once the
    // lock is left.
    platform::DeferredBoxes boxes;
    // Held for the whole walk, storage queries included, so the list and
    // the storage states stay one picture.
    platform::CAutoCriticalSection lock(&g_csDocument);
    QList<Node> &nodes = m_document->m_nodeList;
    QList<IpStatus> &watched = m_document->m_ipStatusList;
    m_mapGeneration = m_document->MapGeneration();
    watched.clear();
    // Room for every device at once: grown record by record, the list
    // would pass through copies of itself.
    watched.reserve(nodes.size());
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        Node node = nodes[i];
        switch (node.m_cKind) {
        case NodeKind::Device:
            // Two nodes of one address give one record: sorted out after the
            // walk, without asking the list for every node of a big map.
            if (node.m_cStatus != kStatusIgnore)
                watched.append(watchedDevice(node));
            break;
        case NodeKind::StorageBox: {
            const uint32_t candidates[3] = {node.m_extras->m_dwStorageAddress, 0, 0};
            NAS_REC_IPV4_SVR_INFO info{};
            const int result = CRemoteNasInfo().NasApiGetRemoteInfo(candidates, info);
            const int kind = StorageBoxStep(result, info.status, node);
            nodes[i] = node;
            if (kind)
                post(node.m_strIP, kind);
            break;
        }
        case NodeKind::StorageServer: {
            const QString status = SnmpGetStorageStatus(node.m_strIP, node.m_access->m_strReadCommunity,
                                                             node.m_access->m_nSnmpVersion);
            const int kind = StorageServerStep(status, node);
            nodes[i] = node;
            if (kind)
                post(node.m_strIP, kind);
            break;
        }
        default:
            break;
        }
    }
    KeepFirstRecordOfEachAddress(watched);
}

void Poller::watchDevice(const IpStatus &device, CycleState &cycle)
{
    // The pause between devices is taken while requests travel, so that the
    // thread wakes once for the pause and what came meanwhile, each wake
    // costing more than the rest of a read on a busy machine. In most
    // cycles the status file's request travels in it; where a device's
    // trap receiver table is asked (SNMPv1 and v2c), the table's requests
    // do, once the status file has come, as the table's eight answers
    // would otherwise wake the thread one by one.
    const bool tableCycle = m_cycle % kTableCheckEvery == 0 && device.m_product->m_strModel != kModelWithoutTable;
    const uint32_t version = device.m_access->m_nSnmpVersion;
    const bool pauseWithTable = tableCycle && (version == 1 || version == 2);
    const uint64_t asked = platform::clock().tickCount();
    bool paused = false;
    bool going = true;
    const auto pauseFor = [&](uint64_t milliseconds) {
        paused = true;
        return going = milliseconds == 0 ? !stopping() : pause(uint32_t(milliseconds));
    };
    const auto pauseBetween = [&] { return pauseFor(kPauseBetweenDevices); };
    // What is left of the pause since the device was first asked.
    const auto pauseRest = [&] {
        const uint64_t passed = platform::clock().tickCount() - asked;
        return pauseFor(passed >= kPauseBetweenDevices ? 0 : kPauseBetweenDevices - passed);
    };
    Node answer;
    const int result = cycle.reads.read(device.m_strIP, &answer, kStatusReadTries,
                                        pauseWithTable ? std::function<bool()>() : std::function<bool()>(pauseBetween));
    // A read that sent nothing keeps the pause too, and so does a device
    // whose table is not asked after all.
    if (!paused && (!pauseWithTable || result != 1))
        pauseWithTable ? pauseRest() : pauseBetween();
    if (!going)
        return;
    if (result != 1) {
        if (GetLinkStateFromTrapLog(device.m_strIP, cycle.log) != kStateLost)
            writeEvent(device, kSeverityDisconnect, kKindLost, kCodeLink, LoadLangString(IDS_LINK_LOST));
        if (!pause(kPauseAfterSilentDevice))
            return;
    } else {
        if (GetLinkStateFromTrapLog(device.m_strIP, cycle.log) == kStateLost)
            writeEvent(device, kSeverityNormal, kKindRegained, kCodeLink, LoadLangString(IDS_LINK_REGAINED));
        if (answer.m_product->m_strFirmware != device.m_product->m_strFirmware)
            updateFirmware(device, answer.m_product->m_strFirmware);
    }
    // Its map is gone: the check, seconds long, would come to nothing.
    if (mapReplaced())
        return;
    if (tableCycle && GetLinkStateFromTrapLog(device.m_strIP, cycle.log) != kStateLost) {
        // The check may take seconds: the device is not kept waiting for
        // the acknowledgement of its status file meanwhile.
        cycle.reads.flush();
        if (!cycle.checks)
            cycle.checks.emplace();
        checkTrapTable(device, *cycle.checks, cycle.log, pauseWithTable ? std::function<bool()>(pauseRest) : nullptr);
    }
    if (!paused)
        pauseRest();
}

void Poller::updateFirmware(const IpStatus &device, const QString &firmware)
{
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        // Nodes of this address in another map are not the device read.
        if (mapReplaced())
            return;
        QList<Node> &nodes = m_document->m_nodeList;
        for (Node &node : nodes) {
            if (node.m_cKind != NodeKind::Device || node.m_strIP != device.m_strIP || node.m_cStatus == kStatusIgnore
                || node.m_product->m_strFirmware == firmware)
                continue;
            // A node that has this model and firmware already lends its
            // block: a site-wide upgrade leaves the devices on one block.
            const auto same = std::find_if(nodes.cbegin(), nodes.cend(), [&](const Node &other) {
                return other.m_product->m_strFirmware == firmware
                       && other.m_product->m_strModel == node.m_product->m_strModel;
            });
            if (same != nodes.cend())
                node.m_product = same->m_product;
            else
                node.m_product.edit().m_strFirmware = firmware;
        }
    }
    platform::PostMessage(g_hMainFrame, WM_DEVICE_INFO_CHANGED, 0, 0);
}

void Poller::checkTrapTable(const IpStatus &device, TableChecks &checks, TrapLogLook &log,
                            const std::function<bool()> &afterFirstRequests)
{
    const uint32_t version = device.m_access->m_nSnmpVersion;
    if (version != 1 && version != 2 && version != 3)
        return;
    const bool tableLost = GetTrapTableStateFromTrapLog(device.m_strIP, log) == kStateLost;
    const QString local = checks.addresses.toward(device.m_strIP);
    // Made only for the rare event: most devices stay as they were.
    const auto lostText = [&] { return LoadLangString(IDS_TABLE_LOSE) + local + LoadLangString(IDS_TABLE_SUFFIX); };
    const auto restoredText = [&] {
        return LoadLangString(IDS_TABLE_RECOVER) + local + LoadLangString(IDS_TABLE_SUFFIX);
    };

    if (version == 1 || version == 2) {
        const bool onTable = checks.tables.IsOnTrapRecvTable(device.m_strIP, device.m_access->m_strReadCommunity,
                                                             device.m_product->m_strModel, int(version), local,
                                                             nullptr, afterFirstRequests) != 0;
        // Stopped in the pause: the check was given up, not answered.
        if (stopping())
            return;
        if (!onTable && !tableLost)
            writeEvent(device, kSeverityCFail, kKindLost, kCodeTrapTable, lostText());
        else if (onTable && tableLost)
            writeEvent(device, kSeverityNormal, kKindRegained, kCodeTrapTable, restoredText());
        return;
    }

    const SnmpV3Block block = SnmpV3BlockOf(*device.m_access);
    const QString address = device.m_strIP;
    const SnmpStringObject deviceText = reinterpret_cast<const char16_t *>(address.utf16());
    const SnmpStringObject localText = reinterpret_cast<const char16_t *>(local.utf16());
    const int modelClass = ClassifyModelCode(device.m_product->m_strModel);
    const int result = m_library.isOnTable(&block, &deviceText, &localText, modelClass);
    if (result == 1) {
        if (tableLost)
            writeEvent(device, kSeverityNormal, kKindRegained, kCodeTrapTable, restoredText());
        return;
    }
    if (tableLost)
        return;
    if (result == kTableRestartBootCounter) {
        {
            platform::CAutoCriticalSection lock(&g_csDocument);
            m_library.restartBootCounter();
        }
        if (!pause(kPauseBeforeAskingAgain))
            return;
    }
    if (!pause(kPauseBeforeAskingAgain))
        return;
    if (m_library.isOnTable(&block, &deviceText, &localText, modelClass) != 1)
        writeEvent(device, kSeverityCFail, kKindLost, kCodeTrapTable, lostText());
}

void Poller::writeEvent(const IpStatus &device, uint8_t severity, uint8_t eventKind, int32_t eventCode,
                        const QString &message)
{
    const QString now = GetDateTimeText();
    TrapSet record;
    record.m_strName = device.m_strName;
    record.m_strIP = device.m_strIP;
    record.m_strDate = now.section(u' ', 0, 0);
    record.m_strTime = now.section(u' ', 1, 1);
    record.m_strMessage = message;
    record.m_cSeverity = severity;
    record.m_nSource = 2;
    record.m_cTrapType = 6;
    record.m_cEventKind = eventKind;
    record.m_nEventCode = eventCode;
    {
        // Under the document lock, so that no map opened meanwhile, with its
        // new period, gets an event of a device it may not hold.
        platform::CAutoCriticalSection lock(&g_csDocument);
        if (mapReplaced())
            return;
        AppendTrapLog(&record);
    }
    // The frame takes the status from the record just written.
    post(device.m_strIP, 0);
}

bool Poller::mapReplaced() const
{
    return m_document->MapGeneration() != m_mapGeneration;
}

void Poller::post(const QString &address, int eventKind)
{
    platform::PostMessage(g_hMainFrame, WM_DEVICE_STATUS, std::make_unique<QString>(address), eventKind);
}

UINT PollingThread(void *param)
{
    // Named, so that its share of the program's time can be told apart.
    platform::NameThisThread("poller");
    auto *document = static_cast<OrbaMap *>(param);
    const platform::StopSignal &stop = document->WorkerStop();
    Poller poller(document, {}, &stop);
    poller.Start();
    while (!stop.raised())
        poller.RunCycle();
    return 0;
}
