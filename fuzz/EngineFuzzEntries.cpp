// Fuzz bodies for the engine's other outside inputs: files the console reads,
// the pipe, the trap roads and the close request.
#include "fuzz/FuzzEntries.h"

#include "engine/AppGlobals.h"
#include "engine/Node.h"
#include "engine/OrbaMap.h"
#include "engine/PipeCommands.h"
#include "engine/PipeRecords.h"
#include "engine/PollingThreadStorage.h"
#include "engine/StorageBoxInfo.h"
#include "engine/TftpStatusRead.h"
#include "engine/ThreadNamedPipe.h"
#include "engine/ThreadNamedPipeConsole.h"
#include "engine/TrapClassifier.h"
#include "engine/TrapEventIndex.h"
#include "engine/TrapLog.h"
#include "engine/TrapReceiverThread.h"
#include "engine/TrapSet.h"
#include "engine/UdpSocket.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/CloseRequest.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegistryFile.h"
#include "platform/core/Archive.h"
#include "platform/lang/StringTable.h"
#include "platform/snmplib/EngineProbe.h"
#include "platform/snmplib/TrapDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// Copies the input into a heap buffer of exactly `size` bytes, so any read past its end falls
// outside the allocation. An empty input still gets one byte, so the pointer is never null.
std::unique_ptr<uint8_t[]> exactCopy(const uint8_t *data, size_t size)
{
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    return copy;
}

QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A program folder of the fuzz run's own, for the files read by path.
const QString &fuzzFolder()
{
    // On the first call the temporary folder is made and set as the program folder through the
    // comma expression in the initializer of `set`. Later calls only return the path, so the
    // override happens once per process and the folder lasts until exit.
    static QTemporaryDir folder;
    static const bool set = (platform::overrideProgramFolder(folder.path()), true);
    (void)set;
    static const QString path = folder.path();
    return path;
}

// A foreign map's box is answered at once: the run has no user.
class SilentBoxes : public platform::MessageBoxService
{
public:
    // Every box returns IDOK without showing anything, so a reader that asks the user does not
    // block the run.
    int show(HWND, const QString &, const QString &, UINT) override { return IDOK; }
};

void quietBoxes()
{
    static SilentBoxes boxes;
    platform::setMessageBoxService(&boxes);
}

} // namespace

void FuzzMapFile(const uint8_t *data, size_t size)
{
    quietBoxes();
    QByteArray bytes = bytesOf(data, size);
    OrbaMap doc;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // An archive exception means the input is not a readable map and ends the case. The
        // buffer's scope closes before the store below.
        try {
            platform::CArchive ar(&buffer, platform::CArchive::load);
            doc.Serialize(ar);
        } catch (const platform::CArchiveException &) {
            return;
        }
    }
    // Storing the loaded document again exercises serialization of whatever state the load
    // produced.
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    platform::CArchive ar(&out, platform::CArchive::store);
    doc.Serialize(ar);
}

void FuzzSettingsFile(const uint8_t *data, size_t size)
{
    QString problem;
    platform::parseRegistry(bytesOf(data, size), &problem);
}

void FuzzPipeMessages(const uint8_t *data, size_t size)
{
    const auto input = exactCopy(data, size);
    const ConsolePipeProgram &program = TheConsolePipeProgram();
    // Walks the copy with the console's own word list. Only WM_PIPE_GET_DEVICE_INFO records are
    // turned into a PipeAddressRecord and have their IP text read; all others are passed over.
    WalkPipeMessages(reinterpret_cast<const char *>(input.get()), size, program.Words(),
                     [&](size_t index, const char *record, size_t recordLen) {
                         if (program.MessageOf(index) != WM_PIPE_GET_DEVICE_INFO)
                             return;
                         ReceivedPipeRecord received{std::string(record, recordLen)};
                         const std::unique_ptr<PipeAddressRecord> address = received.As<PipeAddressRecord>();
                         (void)PipeText(address->ipc_szIP).size();
                     });
}

void FuzzTrapLogReader(const uint8_t *data, size_t size)
{
    // The input becomes the trap log in the fuzz folder, truncated first so that no bytes of an
    // earlier case remain.
    QFile file(fuzzFolder() + QStringLiteral("/kttrap.log"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    // A period of the file's own start-up record when it has one.
    g_strPeriodDate = QStringLiteral("05/03/2026");
    g_strPeriodTime = QStringLiteral("07:08:09");
    // `seen` adds up each line's field count and text length, so the callbacks use what the reader
    // produced.
    qsizetype seen = 0;
    ReadTrapLog(TrapLogScope::WholeLog, [&](const TrapLogLine &line) { seen += line.fields.size(); });
    ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &line) { seen += line.text.size(); });
    bool atEnd = false;
    // Reads chunk after chunk from offset 0. It stops when the reader sets atEnd or returns a
    // negative offset, and each line also passes through PollerEventState.
    for (int64_t offset = 0; !atEnd && offset >= 0;)
        offset = ReadTrapLogChunk(offset, 3, [&](const TrapLogLine &line, int64_t) { PollerEventState(line, 98); },
                                  &atEnd);
    GetLinkStateFromTrapLog(QStringLiteral("10.0.0.5"));
}

void FuzzTrapListener(const uint8_t *data, size_t size)
{
    const auto input = exactCopy(data, size);
    // decodeTrap gets the exact-size copy. Any CR or LF in its text stops the run through
    // __builtin_trap, which the fuzzer reports as a crash.
    const std::string text = snmplib::decodeTrap(input.get(), size);
    if (text.find_first_of("\r\n") != std::string::npos)
        __builtin_trap(); // a trap's text must not be able to break the log's lines
}

void FuzzForwardedTrap(const uint8_t *data, size_t size)
{
    // As the receiver reads a datagram: into its zeroed buffer, the text ended by its NUL.
    uint8_t buffer[kTrapReceiveSize + 1] = {};
    // Input beyond kTrapReceiveSize is dropped. The extra zero byte of the buffer keeps the text
    // ended by a NUL even when the input fills the buffer.
    std::memcpy(buffer, data, std::min(size, kTrapReceiveSize));
    char address[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, buffer + kForwardedAddressOffset, address, sizeof address);
    // fromAnsi reads the text from kForwardedTextOffset up to the first NUL. The address was read
    // from the four bytes at kForwardedAddressOffset.
    const QString text = platform::fromAnsi(QByteArray(reinterpret_cast<const char *>(buffer + kForwardedTextOffset)));
    if (const std::optional<TrapClassification> meaning = ClassifyTrapText(text)) {
        TrapSet record;
        record.m_strIP = QString::fromLatin1(address);
        ApplyTrapClassification(*meaning, record);
        (void)record.m_strMessage.size();
    }
}

void FuzzLanguageFile(const uint8_t *data, size_t size)
{
    QString problem;
    // A table that parses is asked for string id 60775, one of the ids in g_upsAlarms.
    if (const auto table = platform::StringTable::parse(bytesOf(data, size), &problem))
        (void)table->text(60775).size();
}

void FuzzCloseRequest(const uint8_t *data, size_t size)
{
    // The console's memory, made once; each input is what another program wrote into it.
    static const platform::CloseRequestChannel::Names names{
        (fuzzFolder() + QStringLiteral("/close-memory")).toStdString(),
        (fuzzFolder() + QStringLiteral("/close-lock")).toStdString()};
    static platform::CloseRequestChannel::Status status;
    // Made once per process: the channel, its status and the mapping are static, and each input
    // only rewrites the shared memory.
    static const std::unique_ptr<platform::CloseRequestChannel> console =
        platform::CloseRequestChannel::create(&status, names);
    // Maps the channel's memory file a second time, as another program would, then closes the
    // descriptor and unlinks the name. The mapping stays usable after both. It is null when
    // opening or mapping failed, and then every case returns at once.
    static void *view = [] {
        const int fd = ::open(names.memory.c_str(), O_RDWR | O_CLOEXEC);
        void *mapped = fd < 0 ? MAP_FAILED
                              : ::mmap(nullptr, platform::CloseRequestChannel::Size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (fd >= 0)
            ::close(fd);
        ::unlink(names.memory.c_str());
        return mapped == MAP_FAILED ? nullptr : mapped;
    }();
    if (!console || !view)
        return;
    // Each input starts from all-zero memory and covers at most Size bytes of it, so no byte of an
    // earlier input remains.
    std::memset(view, 0, platform::CloseRequestChannel::Size);
    std::memcpy(view, data, std::min(size, platform::CloseRequestChannel::Size));
    // The cap on any text read back is the smaller of the limit and half of TextBytes, in
    // characters.
    const size_t most = platform::CloseRequestChannel::TextBytes / 2;
    // Each of readText, readNewRequest and readUntakenRequest must keep within that cap under both
    // limits.
    for (const size_t limit : {size_t(499), size_t(5000)}) {
        if (size_t(console->readText(limit).size()) > std::min(limit, most))
            __builtin_trap();
        for (const auto &text : {console->readNewRequest(limit), console->readUntakenRequest(limit)})
            if (text && size_t(text->size()) > std::min(limit, most))
                __builtin_trap();
    }
}

namespace {

// Plays the device of one status read from a script: each wait of the
// reader either times out or gets a datagram of the script's size and
// bytes, from the device's address and a port of the script's choice.
class ScriptedDevice : public TftpLink
{
public:
    ScriptedDevice(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    void send(const uint8_t *data, size_t size, const sockaddr_storage &to, socklen_t) override
    {
        sent.push_back({QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), portOf(to)});
    }
    // Each wait reads one script byte, and an even byte or the end of the script times out with
    // -1. Otherwise a big-endian port and a big-endian size follow. The size is clipped to the
    // bytes left and to `capacity`, and that many script bytes become the datagram. The script 01
    // 00 45 00 04 followed by four bytes gives a 4-byte reply from port 69, sent from the device's
    // address.
    int receive(uint8_t *buffer, size_t capacity, int, const sockaddr_storage &device, sockaddr_storage *sender,
                socklen_t *senderLength) override
    {
        ++waits;
        if (!(take() & 1))
            return -1;
        const uint16_t port = takeU16();
        const size_t size = std::min({size_t(takeU16()), m_size - m_at, capacity});
        std::memcpy(buffer, m_data + m_at, size);
        m_at += size;
        *sender = device;
        *senderLength = device.ss_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        if (device.ss_family == AF_INET)
            reinterpret_cast<sockaddr_in *>(sender)->sin_port = htons(port);
        else
            reinterpret_cast<sockaddr_in6 *>(sender)->sin6_port = htons(port);
        replies.push_back({int(size), port});
        return int(size);
    }

    static uint16_t portOf(const sockaddr_storage &address)
    {
        return ntohs(address.ss_family == AF_INET ? reinterpret_cast<const sockaddr_in &>(address).sin_port
                                                  : reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
    }

    struct Datagram {
        QByteArray bytes;
        uint16_t port;
    };
    std::vector<Datagram> sent;
    std::vector<std::pair<int, uint16_t>> replies; // size, port
    int waits = 0;

private:
    // Past the end every byte reads as 0, so a used-up script times out every later wait.
    uint8_t take() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint16_t takeU16()
    {
        const uint16_t high = take();
        return uint16_t(high << 8 | take());
    }

    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace

void FuzzTftpExchange(const uint8_t *data, size_t size)
{
    // The exact bytes the exchange's request and acknowledgement must have. Sent datagrams are
    // compared against them.
    static const QByteArray request("\x00\x01sysinfo\x00octet\x00", 16);
    static const QByteArray acknowledge("\x00\x04\x00\x01", 4);
    // The first byte is the control byte and the rest is the device's script, so an empty input
    // has nothing to run.
    if (size < 1)
        return;
    const auto input = exactCopy(data, size);
    const uint8_t control = input[0];
    // Bits 0 and 1 give 1 to 4 tries, bit 2 picks IPv4, and bit 3 asks for the sysinfo text. A
    // control byte of 13 gives 2 tries over IPv4 with text.
    const int tries = (control & 3) + 1;
    const bool ipv4 = control & 4;
    const bool withText = control & 8;
    sockaddr_storage device{};
    socklen_t deviceLength = 0;
    // Fixed numeric addresses that must parse; if they do not, the run stops.
    if (!UdpSocket::ParseAddress(ipv4 ? QStringLiteral("192.0.2.7") : QStringLiteral("2001:db8::7"),
                                 ipv4 ? AF_INET : AF_INET6, 69, device, deviceLength))
        __builtin_trap();
    ScriptedDevice script(input.get() + 1, size - 1);
    SysinfoText text;
    const int result = TftpExchange(script, device, deviceLength, withText ? &text : nullptr, tries, ipv4);

    // One request to port 69 before each wait; the first datagram ends
    // the waiting, else every try is used.
    const size_t requests = size_t(std::count_if(script.sent.begin(), script.sent.end(),
                                                 [](const auto &d) { return d.bytes == request; }));
    if (requests != size_t(script.waits) || script.replies.size() > 1
        || (script.replies.empty() ? script.waits != tries : script.waits > tries))
        __builtin_trap();
    // The first `requests` datagrams sent must all go to port 69, so the requests have to come
    // before the acknowledgement.
    for (size_t i = 0; i < requests; ++i)
        if (script.sent[i].port != 69)
            __builtin_trap();
    // The one acknowledgement goes to the port the data came from, on success only.
    const size_t acknowledgements = script.sent.size() - requests;
    // A result of 1 requires exactly one acknowledgement; any other result requires none.
    if (acknowledgements != size_t(result == 1))
        __builtin_trap();
    // On success the last datagram sent must be the acknowledgement, it must go to the reply's
    // port, and the reply must have been at least 10 bytes.
    if (result == 1
        && (script.sent.back().bytes != acknowledge || script.replies.empty()
            || script.sent.back().port != script.replies.back().second || script.replies.back().first < 10))
        __builtin_trap();
    if (withText) {
        Node node;
        // ApplySysinfo may return 1 only when the exchange returned 1, and the model it then sets
        // must be at most 8 characters.
        if (ApplySysinfo(text, result, node) == 1 && (result != 1 || node.m_product->m_strModel.size() > 8))
            __builtin_trap();
    }
}

void FuzzEngineReport(const uint8_t *data, size_t size)
{
    const auto input = exactCopy(data, size);
    const std::optional<snmplib::EngineInfo> engine = snmplib::engineOfMessage(input.get(), size);
    if (!engine)
        return;
    // The engine id is a piece of the message, 1 to 32 bytes.
    const std::vector<uint8_t> &id = engine->engineId;
    // The id must be 1 to 32 bytes long, no longer than the message, and found in the message as a
    // contiguous run of its bytes.
    if (id.empty() || id.size() > 32 || id.size() > size
        || std::search(input.get(), input.get() + size, id.begin(), id.end()) == input.get() + size)
        __builtin_trap();
}
