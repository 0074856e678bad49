// A trap storm on the road of one trap: 10,000 SNMPv2c traps from 1,000
// devices sent to the support library's listener on UDP 162 as fast as a
// sender can, against a trap log of 1,000,000 lines of earlier periods and
// 100,000 of the current one. Counts the traps handled end to end (forwarded
// by the listener, log line written and status derived by the frame's
// derivation and roll-up) per second, and the traps lost. Needs root: it
// takes a network namespace of its own, in which the whole 10.0.0.0/16 is
// local, so each trap can come from its device's own address.
#include "TrapStorms.h"
#include "engine/AppGlobals.h"
#include "engine/OrbaMap.h"
#include "engine/TrapLog.h"
#include "engine/TrapReceiverThread.h"
#include "notify/SendEventThread.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Registry.h"
#include "platform/core/Thread.h"
#include "platform/core/Utf16TextFile.h"
#include "platform/snmplib/SnmpDll.h"
#include "platform/snmplib/TrapListener.h"
#include "tests/harness/NetNamespace.h"
#include "tests/support/MapNodes.h"
#include "tests/support/TrapRoadFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <benchmark/benchmark.h>
#include <cstring>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kTraps = 10000;
constexpr int kEarlierLines = 1000000;
constexpr int kCurrentLines = 100000;
constexpr int kGroups = 50;
constexpr int kDevices = 1000;

QString deviceAddress(int i)
{
    return QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
}

// Lines as the log holds them, written in bulk: the storm is what is timed.
void writeLines(int count, const QString &date, const QString &time)
{
    platform::Utf16TextFile file;
    file.open(TrapLogPath(), platform::Utf16TextFile::Mode::Append);
    QString chunk;
    for (int i = 0; i < count; ++i) {
        const int code = 1 + i % 24;
        chunk += QStringLiteral("%1^%2^ups %3^%4^alarm %5^4^2^6^%6^%5^0\n")
                     .arg(date, time).arg(i % kDevices).arg(deviceAddress(i % kDevices)).arg(code).arg(3 + i % 2);
        if (chunk.size() > 1 << 20) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
}

void fillMap(OrbaMap &doc)
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    for (int g = 0; g < kGroups; ++g)
        doc.m_nodeList << mapnodes::treeNode(NodeKind::Group, uint32_t(1 + g), g < 10 ? 0 : uint32_t(1 + g % 10),
                                             g < 10 ? 1 : 2);
    for (int i = 0; i < kDevices; ++i)
        doc.m_nodeList << mapnodes::treeNode(NodeKind::Device, uint32_t(1000 + i), uint32_t(11 + i % (kGroups - 10)), 3,
                                             QStringLiteral("ups %1").arg(i), deviceAddress(i));
}

class Frame : public TrapRoadFrame
{
public:
    using TrapRoadFrame::TrapRoadFrame;
    int derived = 0;
    int misread = 0;

protected:
    void deviceStatusArrived(const QString &address) override
    {
        // Traps arrive in the order sent; another address means a message
        // named the wrong device. Counted before the derivation, as the loop
        // that waits on it runs on this thread.
        if (address != deviceAddress(derived % kDevices))
            ++misread;
        ++derived;
    }
};

// Each trap from its device's address, given per datagram.
void sendStorm()
{
    const QByteArray added = trapstorms::alarmTrap(trapstorms::kAlarmAdded);
    const QByteArray removed = trapstorms::alarmTrap(trapstorms::kAlarmRemoved);
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(snmplib::kTrapPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < kTraps; ++i) {
        // Alarm 2 added and removed in turn, so every trap changes a status.
        const QByteArray &trap = i / kDevices % 2 ? removed : added;
        iovec data{const_cast<char *>(trap.constData()), size_t(trap.size())};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
        msghdr header{};
        header.msg_name = &to;
        header.msg_namelen = sizeof to;
        header.msg_iov = &data;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        cmsghdr *info = CMSG_FIRSTHDR(&header);
        info->cmsg_level = IPPROTO_IP;
        info->cmsg_type = IP_PKTINFO;
        info->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo source{};
        inet_pton(AF_INET, deviceAddress(i % kDevices).toLatin1().constData(), &source.ipi_spec_dst);
        std::memcpy(CMSG_DATA(info), &source, sizeof source);
        sendmsg(s, &header, 0);
    }
    close(s);
}

bool privateNetwork()
{
    std::string whyNot;
    const std::unique_ptr<harness::NetNamespace> netns = harness::NetNamespace::enter(whyNot);
    if (!netns)
        return false;
    netns->ip({"route", "add", "local", "10.0.0.0/16", "dev", "lo"});
    return true;
}

void BM_TrapStorm(benchmark::State &state)
{
    int argc = 1;
    char name[] = "trap_road";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    if (!privateNetwork()) {
        state.SkipWithError("needs root for a private network namespace");
        return;
    }
    QTemporaryDir folder;
    platform::overrideProgramFolder(folder.path());
    trapstorms::hideSerialPorts(folder.path());
    for (int p = 0; p < 10; ++p)
        writeLines(kEarlierLines / 10, QStringLiteral("01/01/2026"), QStringLiteral("00:00:%1").arg(p, 2, 10, QChar(u'0')));
    BeginTrapLogPeriod();
    writeLines(kCurrentLines, g_strPeriodDate, g_strPeriodTime);

    auto *doc = new OrbaMap; // the receiver keeps it
    fillMap(*doc);
    platform::AfxBeginThread(TrapReceiverThread, doc, platform::THREAD_PRIORITY_ABOVE_NORMAL);
    Frame frame(*doc);
    g_hMainFrame = frame.GetSafeHwnd();
    SendEventThread notifier(0);
    notifier.CreateThread();
    if (DLL_StartTrapThread() != 1) {
        state.SkipWithError("the listener on UDP 162 did not start");
        return;
    }

    QElapsedTimer clock;
    clock.start();
    GetLatestTrapSeverity(deviceAddress(0));
    const double indexSeconds = clock.elapsed() / 1000.0;
    // What one derivation would cost if it read the log from its start.
    clock.restart();
    ReadTrapLog(TrapLogScope::CurrentPeriod, [](const TrapLogLine &) {});
    const double fullReadSeconds = clock.elapsed() / 1000.0;
    QThread::msleep(200); // the receiver's sockets are bound

    for (auto _ : state) {
        clock.restart();
        std::thread sender(sendStorm);
        qint64 lastProgress = 0;
        int lastCount = 0;
        while (frame.derived < kTraps && clock.elapsed() - lastProgress < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (frame.derived != lastCount) {
                lastCount = frame.derived;
                lastProgress = clock.elapsed();
            }
        }
        sender.join();
        const double seconds = (frame.derived < kTraps ? lastProgress : clock.elapsed()) / 1000.0;
        state.counters["traps_per_s"] = frame.derived / seconds;
        state.counters["lost"] = kTraps - frame.derived;
        state.counters["misread"] = frame.misread;
        state.counters["handled"] = frame.derived;
        int logged = -kCurrentLines - 1;
        ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &) { ++logged; });
        state.counters["logged"] = logged;
    }
    state.counters["index_build_s"] = indexSeconds;
    state.counters["full_read_s"] = fullReadSeconds;
    DLL_StopTrapThread();
    g_hMainFrame = 0;
    notifier.PostThreadMessage(WM_QUIT, 0, 0);
    notifier.WaitForExit(5000);
}
BENCHMARK(BM_TrapStorm)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

