#include "engine/SnmpRequests.h"

#include "engine/AppGlobals.h"
#include "engine/LangString.h"
#include "engine/Ber.h"
#include "engine/ConsoleHelpers.h"
#include "engine/PelwickIds.h"
#include "engine/SnmpMessage.h"
#include "engine/SnmpPacketTrace.h"
#include "engine/SnmpRequestPdus.h"
#include "engine/UdpSocket.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/Trace.h"

#include <QStringList>

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cstring>
#include <span>
#include <utility>

namespace {

constexpr uint16_t kSnmpPort = 161;
constexpr size_t kReceiveSize = 1599;
constexpr int kGetWaitMs = 1000;
constexpr int kTableWaitMs = 600;
constexpr int kSetWaitMs = 1000;

// ------------------------------------------------------------ OID tables

struct Oid
{
    explicit Oid(const char *dotted) : table(OidTableFromText(dotted)) {}
    std::vector<uint8_t> table;
    OidTable view() const { return table; }
};

const Oid kSysName("1.3.6.1.2.1.1.5");
const Oid kIo2400Name("1.3.6.1.4.1.2468.1.3.4.1.1.4.0");
const Oid kStorageFirmware("1.3.6.1.4.1.343.2.19.1.2.10.201.2.1.16.1");
const Oid kStorageMac("1.3.6.1.4.1.343.2.19.1.2.10.201.2.1.11.1");
const Oid kStorageStatus("1.3.6.1.4.1.343.2.19.1.3.1.0");

// The three trap receiver columns of one device class; no severity column
// for Tervalon Pro.
struct ReceiverColumns
{
    const Oid *address;
    const Oid *type;
    const Oid *severity;
};

const Oid kDefaultAddress("1.3.6.1.4.1.37662.1.2.1.1.10.25.1.2");
const Oid kDefaultType("1.3.6.1.4.1.37662.1.2.1.1.10.25.1.4");
const Oid kDefaultSeverity("1.3.6.1.4.1.37662.1.2.1.1.10.25.1.5");
const Oid kTervalonAddress("1.3.6.1.4.1.2468.1.3.1.1.2.14.1.2");
const Oid kTervalonSeverity("1.3.6.1.4.1.2468.1.3.1.1.2.14.1.4");
const Oid kTervalon2Address("1.3.6.1.4.1.2468.1.3.5.1.2.14.1.2");
const Oid kTervalon2Severity("1.3.6.1.4.1.2468.1.3.5.1.2.14.1.4");
const Oid kIo2400Address("1.3.6.1.4.1.2468.1.3.4.1.2.12.1.2");
const Oid kIo2400Type("1.3.6.1.4.1.2468.1.3.4.1.2.12.1.4");
const Oid kIo2400Severity("1.3.6.1.4.1.2468.1.3.4.1.2.12.1.5");
const Oid kProAddress("1.3.6.1.4.1.2468.1.3.2.1.2.14.1.2");
const Oid kProType("1.3.6.1.4.1.2468.1.3.2.1.2.14.1.4");
const Oid kSorvik8000Address("1.3.6.1.4.1.2468.1.4.1.1.2.1.7.1.2");
const Oid kSorvik8000Type("1.3.6.1.4.1.2468.1.4.1.1.2.1.7.1.4");
const Oid kSorvik8000Severity("1.3.6.1.4.1.2468.1.4.1.1.2.1.7.1.5");
const Oid kSorvik1200Address("1.3.6.1.4.1.2468.1.4.2.1.2.1.7.1.2");
const Oid kSorvik1200Type("1.3.6.1.4.1.2468.1.4.2.1.2.1.7.1.4");
const Oid kSorvik1200Severity("1.3.6.1.4.1.2468.1.4.2.1.2.1.7.1.5");
const Oid kAtsAddress("1.3.6.1.4.1.37662.1.2.2.1.1.7.23.1.2");
const Oid kAtsType("1.3.6.1.4.1.37662.1.2.2.1.1.7.23.1.4");
const Oid kAtsSeverity("1.3.6.1.4.1.37662.1.2.2.1.1.7.23.1.5");

bool isOneOf(const QString &code, std::initializer_list<const char *> codes)
{
    for (const char *one : codes)
        if (code == QLatin1String(one))
            return true;
    return false;
}

bool isIo2400(const QString &code) { return isOneOf(code, {"20020401", "21020401"}); }
bool isAts(const QString &code) { return code == QLatin1String("21080117"); }
// The Tervalon classes count a row as registered by its address alone.
bool registersByAddressOnly(const QString &code)
{
    return isOneOf(code, {"10020003", "20020101", "20020201", "20020301"});
}

ReceiverColumns classColumns(const QString &code)
{
    if (isOneOf(code, {"10020003", "20020101"}))
        return {&kTervalonAddress, &kDefaultType, &kTervalonSeverity};
    if (code == QLatin1String("20020201"))
        return {&kTervalon2Address, &kDefaultType, &kTervalon2Severity};
    if (isIo2400(code))
        return {&kIo2400Address, &kIo2400Type, &kIo2400Severity};
    if (code == QLatin1String("20020301"))
        return {&kProAddress, &kProType, nullptr};
    if (code == QLatin1String("20040001"))
        return {&kSorvik8000Address, &kSorvik8000Type, &kSorvik8000Severity};
    if (code == QLatin1String("20040101"))
        return {&kSorvik1200Address, &kSorvik1200Type, &kSorvik1200Severity};
    if (isAts(code))
        return {&kAtsAddress, &kAtsType, &kAtsSeverity};
    return {&kDefaultAddress, &kDefaultType, &kDefaultSeverity};
}

// ------------------------------------------------------------ failures

enum class Fault { None, OpenSocket, BadAddress };

// What one request shows for each fault: a message box text, else a trace.
struct FaultTexts
{
    QString openSocket, badAddress;
    const char *openSocketTrace = nullptr, *badAddressTrace = nullptr;
};

// Shown after the request has left the SNMP lock: the box may wait for the
// GUI thread, which may itself be waiting for that lock.
void report(Fault fault, const FaultTexts &texts)
{
    const auto show = [](const QString &box, const char *trace) {
        if (!box.isEmpty())
            platform::MessageBox(0, box, QStringLiteral("Velmora"), MB_OK | MB_ICONERROR);
        else if (trace)
            platform::trace(platform::lcSnmp, QString::fromLatin1(trace));
    };
    switch (fault) {
    case Fault::None: break;
    case Fault::OpenSocket: show(texts.openSocket, texts.openSocketTrace); break;
    case Fault::BadAddress: show(texts.badAddress, texts.badAddressTrace); break;
    }
}

void traceSendFailure(int error)
{
    platform::trace(platform::lcSnmp, QStringLiteral("sendto failed with error: %1").arg(error));
}

// ------------------------------------------------------------ exchange

// One request's socket aimed at a device's port 161.
// A socket kept for several requests; null until the first opens it.
using KeptSocket = std::unique_ptr<UdpSocket>;

struct Exchange
{
    std::unique_ptr<UdpSocket> own;
    UdpSocket *socket = nullptr;
    QString peer;   // the device's address text, for traces
    sockaddr_storage device{};
    socklen_t deviceLength = 0;
    std::array<uint8_t, kReceiveSize + 1> received{};

    // Opens the socket, or takes `kept` once it is open. A text that is no
    // address of the family gives BadAddress, checked after the socket is
    // open as the requests do.
    Fault Open(const QString &address, int family, KeptSocket *kept = nullptr)
    {
        if (kept && *kept) {
            socket = kept->get();
        } else {
            own = std::make_unique<UdpSocket>();
            socket = own.get();
            if (!socket->Open(family))
                return Fault::OpenSocket;
            if (kept)
                *kept = std::move(own);
        }
        if (!UdpSocket::ParseAddress(address, family, kSnmpPort, device, deviceLength))
            return Fault::BadAddress;
        peer = address;
        return Fault::None;
    }

    int Send(const uint8_t *data, int length)
    {
        TraceSnmpPacket("to", peer, data, size_t(length));
        return socket->SendTo(data, size_t(length), device, deviceLength);
    }

    // A datagram of `request` to the device, for SendEach.
    UdpSocket::Datagram To(const std::vector<uint8_t> &request) const
    {
        return {request.data(), request.size(), &device, deviceLength};
    }

    // Several requests to the device, sent as Send would one by one.
    void SendEach(std::span<const UdpSocket::Datagram> datagrams)
    {
        for (const UdpSocket::Datagram &datagram : datagrams)
            TraceSnmpPacket("to", peer, static_cast<const uint8_t *>(datagram.data), datagram.size);
        socket->SendEach(datagrams);
    }

    // The size of the next reply of the device within `ms`, in `received`;
    // -1 when none came or it is under `minimumSize`.
    int ReceiveBytes(int ms, int minimumSize)
    {
        const int n = socket->ReceiveFrom(received.data(), kReceiveSize, ms, device, true);
        if (n < 0)
            return -1;
        TraceSnmpPacket("from", peer, received.data(), size_t(n));
        return n < minimumSize ? -1 : n;
    }

    // The next reply of the device within `ms`, or nothing.
    std::optional<SnmpMessage> Receive(int ms, int minimumSize = 0)
    {
        const int n = ReceiveBytes(ms, minimumSize);
        if (n < 0)
            return std::nullopt;
        received[size_t(n)] = 0;
        const auto reply = ParseSnmpMessage(received.data(), size_t(n));
        if (!reply)
            return SnmpMessage{};   // an answer, but not one that can be read
        return reply;
    }

    // The text of the next reply within `ms`, read in place; empty for no
    // reply, one that cannot be read, or one without a value.
    QString ReceiveText(int ms, int minimumSize)
    {
        const int n = ReceiveBytes(ms, minimumSize);
        SnmpMessageView reply;
        if (n < 0 || !ReadSnmpMessage(received.data(), size_t(n), reply))
            return {};
        return SnmpReplyText(reply);
    }
};

int mapFamily() { return g_nIpMode ? AF_INET : AF_INET6; }

// One GET of `oid`.0 and its text value. A reply under 30 bytes is none.
QString getText(const QString &address, const QString &community, const Oid &oid, int versionKind, int family,
                Fault &fault)
{
    Exchange exchange;
    fault = exchange.Open(address, family);
    if (fault != Fault::None)
        return {};
    std::array<uint8_t, 90> request{};
    const int length = BuildSnmpGetPdu(request, community, oid.view(), 0, versionKind);
    if (length == 0)
        return {};
    exchange.Send(request.data(), length);
    return exchange.ReceiveText(kGetWaitMs, 30);
}

QString storageRead(const QString &address, const QString &community, const Oid &oid, int versionKind)
{
    Fault fault = Fault::None;
    QString text;
    {
        platform::CAutoCriticalSection lock(&g_csSnmp);
        text = getText(address, community, oid, versionKind, AF_INET, fault);
    }
    report(fault == Fault::BadAddress ? Fault::None : fault, {LoadLangString(IDS_GETNAME_SOCKET_FAULT), {}});
    return text;
}

// ------------------------------------------------------------ table check

enum class RowState { Waiting, Answered, Matched, LeftOut };

struct Row
{
    RowState state = RowState::Waiting;
    int unanswered = 0;
};

using Rows = std::array<Row, 9>;   // rows 1 to 8; [0] unused

bool asking(const Row &row) { return row.state == RowState::Waiting && row.unanswered < 2; }

} // namespace

// What the table checks of a cycle share: one socket of each family, and
// the GETs of one column's rows 1 to 8 for one community and version, built
// on first use: every device of a cycle with the same settings sends the
// same. Answers are taken only from the device asked, so one that comes
// late from an earlier device is passed over.
struct TableRequests
{
    KeptSocket ipv4, ipv6;

    struct Column
    {
        const Oid *oid;
        QString community;
        int versionKind;
        std::array<std::vector<uint8_t>, 9> rows;   // [0] unused; empty until built
    };
    std::vector<Column> columns;

    const std::vector<uint8_t> &request(const Oid &oid, const QString &community, int versionKind, int row)
    {
        auto column = std::find_if(columns.begin(), columns.end(), [&](const Column &c) {
            return c.oid == &oid && c.versionKind == versionKind && c.community == community;
        });
        if (column == columns.end())
            column = columns.insert(columns.end(), Column{&oid, community, versionKind, {}});
        std::vector<uint8_t> &built = column->rows[size_t(row)];
        if (built.empty()) {
            std::array<uint8_t, 128> buffer{};
            const int length = BuildSnmpGetPdu(buffer, community, oid.view(), uint8_t(row), versionKind);
            // A request that cannot be built is never sent; the marker keeps
            // it from being built again.
            built.assign(buffer.begin(), buffer.begin() + std::max(length, 0));
            if (built.empty())
                built.push_back(0);
        }
        return built;
    }
};

namespace {

// Asks `column` of the waiting rows, each at most twice, until every row has
// answered or no answer comes and a hit is known. True when a hit was found.
// `record` takes one answer of a row and says whether the row is a hit.
template <typename RecordAnswer>
bool askRows(Exchange &exchange, Rows &rows, const Oid &column, const QString &community, int versionKind,
             TableRequests &requests, const RecordAnswer &record, const std::function<bool()> &afterFirstRequests = {})
{
    bool first = true;
    const int64_t expectedVersion = versionKind - 1;
    // The name every answer must carry, but for its last arc, the row.
    const QByteArray asked = QByteArray(1, char(0x2B))
                             + QByteArray(reinterpret_cast<const char *>(column.table.data()),
                                          qsizetype(column.table.size()));
    bool hit = false;
    const auto everyRowDone = [&] {
        for (int r = 1; r <= 8; ++r)
            if (rows[r].state == RowState::Waiting)
                return false;
        return true;
    };
    for (;;) {
        bool any = false;
        std::array<UdpSocket::Datagram, 8> sending{};
        size_t count = 0;
        for (int r = 1; r <= 8; ++r) {
            if (!asking(rows[r]))
                continue;
            any = true;
            const std::vector<uint8_t> &request = requests.request(column, community, versionKind, r);
            if (request.size() > 1)
                sending[count++] = exchange.To(request);
        }
        if (!any)
            return false;
        // The rows' requests leave in one system call, not one each.
        exchange.SendEach({sending.data(), count});
        if (std::exchange(first, false) && afterFirstRequests && !afterFirstRequests())
            return false;
        for (;;) {
            const int n = exchange.ReceiveBytes(kTableWaitMs, 0);
            if (n < 0) {
                if (hit)
                    return true;
                for (Row &row : rows)
                    if (row.state == RowState::Waiting && row.unanswered < 10)
                        ++row.unanswered;
                break;
            }
            // Read where it lies: every device of a cycle answers for 8 rows
            // or more.
            SnmpMessageView reply;
            if (!ReadSnmpMessage(exchange.received.data(), size_t(n), reply))
                continue;
            // The answer must be a reply of the asked version naming the
            // asked column of a row 1 to 8.
            if (reply.pduTag != SNMP_PDU_RESPONSE || reply.version != expectedVersion || reply.varbindCount == 0)
                continue;
            const SnmpBytes name = reply.leading[0].name;
            if (name.size() != size_t(asked.size()) + 1
                || std::memcmp(name.data(), asked.constData(), size_t(asked.size())) != 0)
                continue;
            const int r = name.back();
            if (r < 1 || r > 8)
                continue;
            if (rows[r].state != RowState::LeftOut) {
                rows[r].state = RowState::Answered;
                // An error reply or a missing row is an answer that holds nothing.
                if (reply.errorStatus == 0 && !IsSnmpNoValue(reply.leading[0].valueTag)
                    && record(r, reply.leading[0])) {
                    rows[r].state = RowState::Matched;
                    hit = true;
                }
            }
            if (everyRowDone())
                return hit;
        }
    }
}

int checkTable(const QString &address, const QString &community, const QString &modelCode, int versionKind,
               const QString &local, TableRequests &requests, int32_t &outRow, Fault &fault,
               const std::function<bool()> &afterFirstRequests)
{
    const int family = mapFamily();
    Exchange exchange;
    fault = exchange.Open(address, family, family == AF_INET ? &requests.ipv4 : &requests.ipv6);
    if (fault != Fault::None)
        return 0;
    const ReceiverColumns columns = classColumns(modelCode);
    in_addr localV4{};
    const bool localIsV4 = inet_pton(AF_INET, local.toLatin1().constData(), &localV4) == 1;

    Rows rows;
    const auto takeRow = [&](int r) {
        if (outRow == 0)
            outRow = r;
    };
    const bool matched = askRows(exchange, rows, *columns.address, community, versionKind, requests,
        [&](int r, const SnmpVarbindView &value) {
            if (value.valueTag == BER_IPADDRESS && value.value.size() == 4) {
                if (localIsV4 && std::memcmp(value.value.data(), &localV4, 4) == 0) {
                    takeRow(r);
                    return true;
                }
                if (std::all_of(value.value.begin(), value.value.end(), [](uint8_t b) { return b == 0; }))
                    takeRow(r);
                return false;
            }
            const char *bytes = reinterpret_cast<const char *>(value.value.data());
            const void *nul = value.value.empty() ? nullptr : std::memchr(bytes, 0, value.value.size());
            const size_t length = nul ? size_t(static_cast<const char *>(nul) - bytes) : value.value.size();
            const QString text = platform::fromAnsi(bytes, length).left(99);
            if (text == local) {
                takeRow(r);
                return true;
            }
            if (text.isEmpty())
                takeRow(r);
            return false;
        },
        afterFirstRequests);
    if (!matched) {
        bool anyAnswered = false;
        for (int r = 1; r <= 8; ++r)
            anyAnswered = anyAnswered || rows[r].state != RowState::Waiting;
        if (outRow == 0 && anyAnswered)
            outRow = -1;
        return 0;
    }
    if (registersByAddressOnly(modelCode))
        return 1;

    for (int r = 1; r <= 8; ++r)
        rows[r] = rows[r].state == RowState::Matched ? Row{} : Row{RowState::LeftOut, 0};
    return askRows(exchange, rows, *columns.type, community, versionKind, requests,
                   [](int, const SnmpVarbindView &value) {
                       return value.valueTag == BER_INTEGER && value.value.size() == 1 && value.value[0] == 2;
                   })
               ? 1
               : 0;
}

// ------------------------------------------------------------ registration

int registerReceiver(const QString &firmware, const QString &address, const QString &community,
                     const QString &modelCode, int row, int versionKind, Fault &fault)
{
    const bool ipv4 = g_nIpMode != 0;
    Exchange exchange;
    fault = exchange.Open(address, mapFamily());
    if (fault != Fault::None)
        return 0;
    if (row < 1 || row > 8)
        return 0;
    const uint8_t index = uint8_t(row);
    const QString local = LocalAddressToward(address);

    // Working columns: the default class's, with Tervalon's and Tervalon II's
    // own address and severity columns.
    ReceiverColumns working{&kDefaultAddress, &kDefaultType, &kDefaultSeverity};
    if (isOneOf(modelCode, {"10020003", "20020101", "20020201"})) {
        const ReceiverColumns own = classColumns(modelCode);
        working.address = own.address;
        working.severity = own.severity;
    }
    // The first SET: all columns at once for the classes with their own
    // columns, the working columns on an IPv4 map, the address alone on an
    // IPv6 map (its other columns follow one by one).
    ReceiverColumns first = working;
    bool threeVarbinds = ipv4;
    if (isIo2400(modelCode) || isOneOf(modelCode, {"20040001", "20040101", "20020301"})) {
        first = classColumns(modelCode);
        threeVarbinds = true;
    } else if (isAts(modelCode)) {
        first = classColumns(modelCode);
    }
    std::array<uint8_t, 256> request{};
    int length = threeVarbinds
                     ? BuildTrapReceiverSetPdu(request, modelCode, firmware, community, first.address->view(),
                                               first.type->view(),
                                               first.severity ? first.severity->view() : OidTable(), index,
                                               versionKind, local)
                     : BuildReceiverAddressSetPdu(request, modelCode, firmware, community, first.address->view(),
                                                  index, versionKind, local);
    if (length == 0)
        return 0;

    // Every step must be accepted: an answer that carries an SNMP error
    // leaves the device unregistered.
    const auto sendAndAccept = [&](int bytes) {
        if (const int error = exchange.Send(request.data(), bytes)) {
            traceSendFailure(error);
            return false;
        }
        const auto reply = exchange.Receive(kSetWaitMs, 10);
        return reply && IsSnmpSuccessReply(*reply);
    };
    if (!sendAndAccept(length))
        return 0;
    if (ipv4)
        return 1;
    const ReceiverColumns followUp = isAts(modelCode) ? classColumns(modelCode) : working;
    length = BuildReceiverTypeSetPdu(request, modelCode, firmware, community, followUp.type->view(), index,
                                     versionKind);
    if (length == 0 || !sendAndAccept(length))
        return 0;
    length = BuildReceiverSeveritySetPdu(request, modelCode, firmware, community, followUp.severity->view(), index,
                                         versionKind);
    return length != 0 && sendAndAccept(length) ? 1 : 0;
}

} // namespace

QString SnmpUniCmdGetName(const QString &address, const QString &community, const QString &modelCode,
                          int versionKind)
{
    const int family = mapFamily();
    Fault fault = Fault::None;
    QString name;
    {
        platform::CAutoCriticalSection lock(&g_csSnmp);
        name = getText(address, community, isIo2400(modelCode) ? kIo2400Name : kSysName, versionKind, family, fault);
    }
    if (family == AF_INET)
        report(fault == Fault::BadAddress ? Fault::None : fault, {LoadLangString(IDS_GETNAME_SOCKET_FAULT), {}});
    else
        report(fault, {{}, {}, "Open Socket Fault SnmpUniCmdGetName !\n", "SnmpUniCmdGetName IPv6 StringToAddress Fault !\n"});
    return name;
}

QString SnmpGetStorageFirmware(const QString &address, const QString &community, int versionKind)
{
    return storageRead(address, community, kStorageFirmware, versionKind);
}

QString SnmpGetStorageMac(const QString &address, const QString &community, int versionKind)
{
    return storageRead(address, community, kStorageMac, versionKind);
}

QString SnmpGetStorageStatus(const QString &address, const QString &community, int versionKind)
{
    return storageRead(address, community, kStorageStatus, versionKind);
}

int IsOnTrapRecvTable(const QString &address, const QString &readCommunity, const QString &modelCode,
                      int versionKind, int32_t *outRow)
{
    TrapTableCheck check;
    return check.IsOnTrapRecvTable(address, readCommunity, modelCode, versionKind, LocalAddressToward(address),
                                   outRow);
}

TrapTableCheck::TrapTableCheck() : m_requests(std::make_unique<TableRequests>()) {}

TrapTableCheck::~TrapTableCheck() = default;

int TrapTableCheck::IsOnTrapRecvTable(const QString &address, const QString &readCommunity,
                                      const QString &modelCode, int versionKind, const QString &local,
                                      int32_t *outRow, const std::function<bool()> &afterFirstRequests)
{
    int32_t row = 0;
    Fault fault = Fault::None;
    int result = 0;
    {
        platform::CAutoCriticalSection lock(&g_csSnmp);
        result = checkTable(address, readCommunity, modelCode, versionKind, local, *m_requests, row, fault,
                            OutsideSnmpLock(afterFirstRequests));
    }
    if (outRow)
        *outRow = row;
    report(fault, {QStringLiteral("Open Socket Fault IsOnTrapRecvTable !"), {}, nullptr,
                   mapFamily() == AF_INET6 ? "IsOnTrapRecvTable IPv6 StringToAddress Fault sockaddr6\n" : nullptr});
    return result;
}

int SnmpSetTrapReceiver(const QString &firmware, const QString &address, const QString &writeCommunity,
                        const QString &modelCode, int row, int versionKind)
{
    const bool ipv4 = g_nIpMode != 0;
    Fault fault = Fault::None;
    int result = 0;
    {
        platform::CAutoCriticalSection lock(&g_csSnmp);
        result = registerReceiver(firmware, address, writeCommunity, modelCode, row, versionKind, fault);
    }
    if (ipv4)
        report(fault == Fault::BadAddress ? Fault::None : fault, {LoadLangString(IDS_SETTAB_SOCKET_FAULT), {}});
    else
        report(fault, {LoadLangString(IDS_GETNAME_SOCKET_FAULT), LoadLangString(IDS_GETNAME_IPV6_ADDRESS_FAULT)});
    return result;
}
