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
#include "platform/core/AnsiCodePage.h"
#include "platform/core/CloseRequest.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegistryFile.h"
#include "platform/core/Archive.h"
#include "platform/lang/StringTable.h"
#include "platform/snmplib/TrapDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace {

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
        try {
            platform::CArchive ar(&buffer, platform::CArchive::load);
            doc.Serialize(ar);
        } catch (const platform::CArchiveException &) {
            return;
        }
    }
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
    QFile file(fuzzFolder() + QStringLiteral("/kttrap.log"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    // A period of the file's own start-up record when it has one.
    g_strPeriodDate = QStringLiteral("05/03/2026");
    g_strPeriodTime = QStringLiteral("07:08:09");
    qsizetype seen = 0;
    ReadTrapLog(TrapLogScope::WholeLog, [&](const TrapLogLine &line) { seen += line.fields.size(); });
    ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &line) { seen += line.text.size(); });
    ReadTrapLogFrom(0, [&](const TrapLogLine &line, int64_t) { PollerEventState(line, 98); });
    GetLinkStateFromTrapLog(QStringLiteral("10.0.0.5"));
}

void FuzzTrapListener(const uint8_t *data, size_t size)
{
    const auto input = exactCopy(data, size);
    const std::string text = snmplib::decodeTrap(input.get(), size);
    if (text.find_first_of("\r\n") != std::string::npos)
        __builtin_trap(); // a trap's text must not be able to break the log's lines
}

void FuzzForwardedTrap(const uint8_t *data, size_t size)
{
    // As the receiver reads a datagram: into its zeroed buffer, the text ended by its NUL.
    uint8_t buffer[kTrapReceiveSize + 1] = {};
    std::memcpy(buffer, data, std::min(size, kTrapReceiveSize));
    char address[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, buffer + kForwardedAddressOffset, address, sizeof address);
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
    if (const auto table = platform::StringTable::parse(bytesOf(data, size), &problem))
        (void)table->text(60775).size();
}

void FuzzCloseRequest(const uint8_t *data, size_t size)
{
    // The console's memory, made once; each input is what another program wrote into it.
    static const platform::CloseRequestChannel::Names names{
        "/velmora-fuzz-close-" + std::to_string(::getpid()),
        (fuzzFolder() + QStringLiteral("/close-lock")).toStdString()};
    static platform::CloseRequestChannel::Status status;
    static const std::unique_ptr<platform::CloseRequestChannel> console =
        platform::CloseRequestChannel::create(&status, names);
    static void *view = [] {
        const int fd = ::shm_open(names.memory.c_str(), O_RDWR, 0600);
        void *mapped = fd < 0 ? MAP_FAILED
                              : ::mmap(nullptr, platform::CloseRequestChannel::Size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (fd >= 0)
            ::close(fd);
        ::shm_unlink(names.memory.c_str());
        return mapped == MAP_FAILED ? nullptr : mapped;
    }();
    if (!console || !view)
        return;
    std::memset(view, 0, platform::CloseRequestChannel::Size);
    std::memcpy(view, data, std::min(size, platform::CloseRequestChannel::Size));
    for (const size_t limit : {size_t(499), size_t(5000)})
        if (size_t(console->readText(limit).size()) > std::min(limit, platform::CloseRequestChannel::Size / 2))
            __builtin_trap();
}

void FuzzTftpExchange(const uint8_t *data, size_t size)
{
    const auto input = exactCopy(data, size);
    for (const bool ipv4 : {true, false}) {
        const SysinfoText text = ParseSysinfo(input.get(), size, ipv4);
        for (const int result : {0, 1}) {
            Node node;
            if (ApplySysinfo(text, result, node) == 1 && node.m_strModel.size() > 8)
                __builtin_trap();
        }
    }
}
