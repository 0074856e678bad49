// A storm of events on the notification thread: 1,000 trap events (or
// VELMORA_STORM_EVENTS) for 8 e-mail receivers at a local aiosmtpd and 8
// phones at a pty modem that answers each message after 1 s. Measures how
// fast the mails go out while the SMS path is still waiting for the modem,
// the longest an event waited for its mails, whether any receiver got its
// events out of order, and the process's peak memory. Runs in a network
// namespace of its own (root).
#include "engine/TrapReceiverThread.h"
#include "notify/NotifySettings.h"
#include "notify/SendEventThread.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Registry.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PtyModem.h"
#include "tests/harness/SmtpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <sys/resource.h>

namespace {

using namespace std::chrono_literals;

constexpr size_t kBatch = 128;

int eventCount()
{
    const int n = qEnvironmentVariableIntValue("VELMORA_STORM_EVENTS");
    return n > 0 ? n : 1000;
}

void mapPorts(const std::string &modem)
{
    platform::HKEY key = 0;
    platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora\\Ports"), &key);
    for (int n = 1; n <= 32; ++n) {
        const QString path = n == 1 ? QString::fromStdString(modem) : QString();
        platform::RegSetValueEx(key, QStringLiteral("COM%1").arg(n), platform::REG_SZ,
                                reinterpret_cast<const BYTE *>(path.utf16()), DWORD(path.size() * 2));
    }
    platform::RegCloseKey(key);
}

void NotifyStorm(benchmark::State &state)
{
    int argc = 1;
    char name[] = "notify_storm";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    std::string whyNot;
    const auto netns = harness::NetNamespace::enter(whyNot);
    if (!netns) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    // The modem's lock file stays in the bench's own folder.
    qputenv("VELMORA_LOCK_DIR", QFile::encodeName(dir.path()));
    platform::overrideProgramFolder(dir.path());

    harness::SmtpServer::Options serverOptions;
    serverOptions.tls = harness::SmtpServer::Tls::None;
    serverOptions.auth = harness::SmtpServer::Auth::None;
    harness::SmtpServer server(serverOptions);
    harness::PtyModem::Options modemOptions;
    modemOptions.sendDelay = 1s;
    harness::PtyModem modem(modemOptions);
    mapPorts(modem.devicePath());

    EmailSettings mail;
    mail.server = QStringLiteral("127.0.0.2");
    mail.senderAddress = QStringLiteral("alarm@velmora.test");
    SmsState sms;
    for (int i = 0; i < 8; ++i) {
        RecvAccountSet r;
        r.m_strAddress = QStringLiteral("ops%1@example.com").arg(i);
        r.m_strSubject = QStringLiteral("UPS-EM-");
        r.m_cMinSeverity = 3;
        mail.receivers.push_back(r);
        PhoneSet p;
        p.m_strPhone = QStringLiteral("8529000000%1").arg(i);
        p.m_strDutyTo = QStringLiteral("24:00:00");
        p.m_nMinSeverity = 3;
        p.m_strTemplate = QStringLiteral("-EM-");
        sms.settings.receivers << p;
    }
    TheEmailSettings().Set(mail);
    TheSmsSettings().Set(sms);

    const int events = eventCount();
    const size_t mails = size_t(events) * 8;
    for (auto _ : state) {
        SendEventThread thread(0);
        thread.CreateThread();
        // The first probe finds the modem before the storm.
        while (TheSmsSettings().Get().modem.port == 0)
            std::this_thread::sleep_for(10ms);
        QElapsedTimer clock;
        clock.start();
        // In batches, as the trap receiver hands them over in a storm.
        std::vector<TrapSet> batch;
        for (int i = 0; i < events; ++i) {
            TrapSet e;
            e.m_strName = QStringLiteral("UPS %1").arg(i % 50);
            e.m_strIP = QStringLiteral("10.0.0.%1").arg(i % 250 + 1);
            e.m_strDate = QStringLiteral("13/12/2025");
            e.m_strTime = QStringLiteral("10:04:05");
            e.m_strMessage = QStringLiteral("event %1").arg(i, 5, 10, QLatin1Char('0'));
            e.m_cSeverity = 4;
            batch.push_back(e);
            if (batch.size() == kBatch || i + 1 == events) {
                thread.PostThreadMessage(WM_NEW_EVENT, std::make_unique<NewEvents>(batch));
                batch.clear();
            }
        }
        const std::vector<harness::SmtpServer::Mail> got = server.waitForMails(mails, std::chrono::minutes(20));
        const double seconds = clock.elapsed() / 1000.0;
        const size_t smsSent = modem.messages().size();

        // Per receiver, the events must arrive in posting order.
        std::map<std::string, std::string> last;
        int outOfOrder = 0;
        for (const harness::SmtpServer::Mail &m : got) {
            const std::string subject = m.header("Subject").value_or("");
            for (const std::string &to : m.rcptTo) {
                if (!last[to].empty() && subject < last[to])
                    ++outOfOrder;
                last[to] = subject;
            }
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["events"] = events;
        state.counters["mails"] = double(got.size());
        state.counters["mails_per_s"] = double(got.size()) / seconds;
        state.counters["all_mails_s"] = seconds;
        state.counters["sms_sent_meanwhile"] = double(smsSent);
        state.counters["out_of_order"] = outOfOrder;
        state.counters["mail_refused"] = double(thread.MailRefused());
        state.counters["sms_refused"] = double(thread.SmsRefused());
        state.counters["peak_rss_mb"] = usage.ru_maxrss / 1024.0;
    }
    SetNotificationThread(0);
    TheEmailSettings().Set({});
    TheSmsSettings().Set({});
    platform::overrideProgramFolder({});
}

} // namespace

BENCHMARK(NotifyStorm)->Iterations(1)->Unit(benchmark::kSecond);
