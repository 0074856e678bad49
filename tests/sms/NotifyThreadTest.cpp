// The notification thread end to end: an event posted to it reaches the
// mail server (aiosmtpd in the test's network namespace) and the GSM modem
// (a pty) for exactly the receivers it should, the pop-up when the main
// window is away, and the test requests report what really happened.
#include "SmsFixture.h"

#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "engine/TrapReceiverThread.h"
#include "notify/EmailSettingsStore.h"
#include "notify/EventMailError.h"
#include "notify/EventPopup.h"
#include "notify/NotifyRequests.h"
#include "notify/NotifySettings.h"
#include "notify/SendEventThread.h"
#include "notify/SmsText.h"
#include "platform/core/MessagePayload.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/DeviceHolders.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Registry.h"
#include "platform/core/UucpLock.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/Process.h"
#include "tests/harness/PtyModem.h"
#include "tests/harness/TempDir.h"
#include "tests/harness/SmtpServer.h"
#include "tests/harness/StartTlsStripper.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{' << texts.join(QStringLiteral(" | ")).toStdString() << '}';
}

using harness::PtyModem;
using harness::SmtpServer;
using harness::pumpUntil;

namespace {

using namespace std::chrono_literals;

// What the main frame was told, in order.
class Frame : public platform::MessageTarget
{
public:
    Frame() { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == WM_MODEM_STATE)
            states << QStringLiteral("%1/%2").arg(w).arg(l);
        else if (message == WM_SHOW_MESSAGE)
            if (const std::unique_ptr<QString> text = platform::TakePayload<QString>(w))
                shown << *text;
        if (message == WM_TEST_MAIL_DONE)
            ++testMailsDone;
        return 0;
    }
    QStringList states;
    QStringList shown;
    int testMailsDone = 0;
};

class RecordingPopup : public EventPopup
{
public:
    void Create() override { created = true; }
    bool MainWindowAway() const override { return away; }
    void ShowEvent(const TrapSet &event) override
    {
        QMutexLocker lock(&mutex);
        shown << event.m_strMessage;
    }
    QStringList Shown()
    {
        QMutexLocker lock(&mutex);
        return shown;
    }
    std::atomic<bool> created{false};
    std::atomic<bool> away{false};

private:
    QMutex mutex;
    QStringList shown;
};

TrapSet warningEvent(const QString &message = QStringLiteral("The UPS has switched to battery backup power."))
{
    TrapSet e;
    e.m_strName = QStringLiteral("Rack 3");
    e.m_strIP = QStringLiteral("192.168.1.20");
    e.m_strDate = QStringLiteral("13/12/2025");
    e.m_strTime = QStringLiteral("10:04:05");
    e.m_strMessage = message;
    e.m_cSeverity = 4;
    return e;
}

PhoneSet phone(const char *number, int minimum, const char *from = "00:00:00", const char *to = "24:00:00",
               int enabled = 1)
{
    PhoneSet p;
    p.m_strPhone = QString::fromLatin1(number);
    p.m_strDutyFrom = QString::fromLatin1(from);
    p.m_strDutyTo = QString::fromLatin1(to);
    p.m_nMinSeverity = minimum;
    p.m_strTemplate = QStringLiteral("Alarm-DA-TI-DN-EM-SE-");
    p.m_nEnable = enabled;
    return p;
}

RecvAccountSet mailReceiver(const char *address, uint8_t minimum, int enabled = 1)
{
    RecvAccountSet r;
    r.m_strAddress = QString::fromLatin1(address);
    r.m_strSubject = QStringLiteral("UPS-DN-SE-");
    r.m_cMinSeverity = minimum;
    r.m_nEnabled = enabled;
    return r;
}

class NotifyThreadTest : public SmsFixture
{
protected:
    void SetUp() override
    {
        SmsFixture::SetUp();
        std::string whyNot;
        m_netns = harness::NetNamespace::enter(whyNot);
        if (!m_netns)
            GTEST_SKIP() << whyNot;
        SetEventPopup(&popup);
        m_oldCertFile = qgetenv("SSL_CERT_FILE");
    }
    void TearDown() override
    {
        m_thread.reset();
        SetEventPopup(nullptr);
        SetNotificationThread(0);
        TheSmsSettings().Set({});
        TheEmailSettings().Set({});
        if (m_oldCertFile.isEmpty())
            qunsetenv("SSL_CERT_FILE");
        else
            qputenv("SSL_CERT_FILE", m_oldCertFile);
        m_netns.reset();
        SmsFixture::TearDown();
    }

    void useMailServer(const SmtpServer &server, std::vector<RecvAccountSet> receivers)
    {
        qputenv("SSL_CERT_FILE", QByteArray::fromStdString(server.caFile()));
        EmailSettings mail;
        mail.authentication = true;
        mail.user = QStringLiteral("velmora");
        mail.password = QStringLiteral("mail-pass-1");
        mail.server = QStringLiteral("127.0.0.2");
        mail.senderName = QStringLiteral("Velmora Alarm");
        mail.senderAddress = QStringLiteral("alarm@velmora.test");
        mail.port = QStringLiteral("25");
        mail.receivers = std::move(receivers);
        TheEmailSettings().Set(mail);
    }

    void useModem(const PtyModem &modem, QList<PhoneSet> phones, bool pinAuthentication = false,
                  const QString &pin = {})
    {
        MapPort(3, modem.devicePath());
        SmsState sms;
        sms.settings.receivers = std::move(phones);
        sms.settings.authentication = pinAuthentication;
        sms.settings.pin = pin;
        TheSmsSettings().Set(sms);
    }

    // Starts the thread; true once its first probe has told the frame.
    bool start()
    {
        m_thread = std::make_unique<SendEventThread>(frame.GetSafeHwnd());
        return m_thread->CreateThread() && pumpUntil([&] { return !frame.states.isEmpty(); }, 20s);
    }

    // The e-mail dialog's Test button for ops@example.com.
    void postTestMail(const QString &subject = QStringLiteral("UPS-Velmora-Normal"))
    {
        auto request = std::make_unique<TestMailRequest>();
        request->subject = subject;
        request->receiver = QStringLiteral("ops@example.com");
        request->replyTo = frame.GetSafeHwnd();
        m_thread->PostThreadMessage(WM_SEND_TEST_MAIL, std::move(request));
    }

    // A batch of one, as the receiver hands over a lone trap.
    void post(const TrapSet &event) { postBatch({event}); }
    void postBatch(const std::vector<TrapSet> &events)
    {
        m_thread->PostThreadMessage(WM_NEW_EVENT, std::make_unique<NewEvents>(events));
    }

    // Lets the thread hand every batch to its workers, the workers finish,
    // and the frame hear of everything they posted.
    void settle()
    {
        EXPECT_TRUE(pumpUntil([] { return NotificationBacklog() == 0; })) << NotificationBacklog();
        m_thread->WaitIdle();
        harness::pumpPosted();
    }

    static QString decoded(const PtyModem::Message &m) { return DecodeSubmit(m.pdu).text; }

    static bool commandSent(const PtyModem &modem, const char *start)
    {
        for (const std::string &command : modem.commands())
            if (command.starts_with(start))
                return true;
        return false;
    }

    QString systemLog() const
    {
        QFile log(Folder() + QStringLiteral("/system.log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = log.readAll().mid(2);
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    }

    // The modem's waits run in real time unless a test speeds them up: at ten
    // times the speed a command's 400 ms are 40 ms, which a stall of a loaded
    // machine outlasts, and a modem that answers would look absent.
    std::optional<FastClock> fastClock;
    Frame frame;
    RecordingPopup popup;
    std::unique_ptr<SendEventThread> m_thread;

private:
    std::unique_ptr<harness::NetNamespace> m_netns;
    QByteArray m_oldCertFile;
};

TEST_F(NotifyThreadTest, AnEventReachesTheReceiversItShouldAndNobodyElse)
{
    SmtpServer server;
    useMailServer(server, {mailReceiver("low@example.com", 3), mailReceiver("critical@example.com", 5),
                           mailReceiver("off@example.com", 3, 0), mailReceiver("warning@example.com", 4)});
    PtyModem modem;
    useModem(modem, {phone("85291111111", 3), phone("85292222222", 5), phone("85293333333", 3, "08:00:00", "09:00:00"),
                     phone("85294444444", 3, "00:00:00", "24:00:00", 0), phone("85295555555", 4)});
    ASSERT_TRUE(start());
    EXPECT_EQ(frame.states.first(), QStringLiteral("3/0"));
    EXPECT_TRUE(popup.created);

    post(warningEvent());
    ASSERT_EQ(server.waitForMails(2).size(), 2u);
    ASSERT_TRUE(modem.waitForMessages(2, 30s));
    settle();

    std::vector<std::string> mailed;
    for (const SmtpServer::Mail &mail : server.mails()) {
        mailed.insert(mailed.end(), mail.rcptTo.begin(), mail.rcptTo.end());
        EXPECT_EQ(mail.header("Subject").value_or(""), "UPS Rack 3 Warning ");
        EXPECT_EQ(mail.body, "Date: 13/12/2025\r\nTime: 10:04:05\r\nUPS Name: Rack 3\r\nIP Address: 192.168.1.20\r\n"
                             "Trap Event: The UPS has switched to battery backup power.\r\n\r\nSeverity: Warning\r\n");
        EXPECT_TRUE(mail.tls);
    }
    std::sort(mailed.begin(), mailed.end());
    EXPECT_EQ(mailed, (std::vector<std::string>{"low@example.com", "warning@example.com"}));

    // "Alarm", date, time, name, message, "<Warning>" and SUB: 116 units,
    // so two parts.
    const QString text = QStringLiteral("Alarm\n13/12/2025\n10:04:05\nRack 3\n"
                                        "The UPS has switched to battery backup power.\n<Warning>\x1a");
    const QStringList parts = SplitSmsText(text);
    ASSERT_EQ(parts.size(), 2);
    const std::vector<PtyModem::Message> messages = modem.messages();
    ASSERT_EQ(messages.size(), 4u) << "two parts for each of two phones";
    const char *const numbers[] = {"85291111111", "85291111111", "85295555555", "85295555555"};
    for (size_t i = 0; i < messages.size(); ++i) {
        const DecodedSubmit submit = DecodeSubmit(messages[i].pdu);
        EXPECT_TRUE(submit.complete);
        EXPECT_EQ(submit.number, numbers[i]);
        EXPECT_EQ(submit.text, parts.at(int(i % 2)));
        EXPECT_EQ(submit.tpduLength, messages[i].length);
    }
    EXPECT_EQ(parts.first(), text.left(59) + QStringLiteral("(1of2)"));
    EXPECT_TRUE(popup.Shown().isEmpty()) << "the main window is in view";

    // The system log has one line per mail the first kit sent.
    QFile log(Folder() + QStringLiteral("/system.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf16(reinterpret_cast<const char16_t *>(log.readAll().constData() + 2));
    EXPECT_TRUE(lines.contains(QStringLiteral("low@example.comSent a Test eMail Successfully.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("warning@example.comSent a Test eMail Successfully.")));
}

// A modem that takes a long time over each message holds up neither the
// mails nor the pop-up; each path keeps the events' order.
TEST_F(NotifyThreadTest, MailAndPopUpDoNotWaitForTheModem)
{
    SmtpServer server;
    useMailServer(server, {mailReceiver("ops@example.com", 3)});
    // The modem never says whether a message went out, so the sender waits
    // its full time (9 s) after each one.
    PtyModem::Options silent;
    silent.replies = {{"AT+CMGS", ""}};
    PtyModem modem(silent);
    useModem(modem, {phone("85291111111", 3)});
    ASSERT_TRUE(start());
    popup.away = true;

    for (int i = 1; i <= 3; ++i)
        post(warningEvent(QStringLiteral("event %1").arg(i)));
    ASSERT_EQ(server.waitForMails(3, 20s).size(), 3u);
    EXPECT_LT(modem.messages().size(), 3u) << "the mails went out while the modem was still busy";
    EXPECT_EQ(popup.Shown(), (QStringList{"event 1", "event 2", "event 3"}));
    std::vector<std::string> subjects;
    for (const SmtpServer::Mail &mail : server.mails())
        subjects.push_back(mail.body.substr(mail.body.find("Trap Event: ") + 12, 7));
    EXPECT_EQ(subjects, (std::vector<std::string>{"event 1", "event 2", "event 3"}));
}

// Batches are notified event by event in posting order on every path, the
// events of a batch as those of separate ones.
TEST_F(NotifyThreadTest, EventsOfSeveralBatchesKeepTheirOrderOnEveryPath)
{
    SmtpServer server;
    useMailServer(server, {mailReceiver("ops@example.com", 3)});
    PtyModem modem;
    PhoneSet shortText = phone("85291111111", 3);
    shortText.m_strTemplate = QStringLiteral("-EM-");
    useModem(modem, {shortText});
    ASSERT_TRUE(start());
    popup.away = true;

    const auto event = [](int n) { return warningEvent(QStringLiteral("event %1").arg(n)); };
    postBatch({event(1), event(2), event(3)});
    post(event(4));
    postBatch({event(5), event(6)});
    ASSERT_EQ(server.waitForMails(6, 20s).size(), 6u);
    ASSERT_TRUE(modem.waitForMessages(6, 30s));
    settle();

    const QStringList expected = {"event 1", "event 2", "event 3", "event 4", "event 5", "event 6"};
    QStringList mailed;
    for (const SmtpServer::Mail &mail : server.mails())
        mailed << QString::fromStdString(mail.body.substr(mail.body.find("Trap Event: ") + 12, 7));
    EXPECT_EQ(mailed, expected);
    QStringList texted;
    for (const PtyModem::Message &message : modem.messages())
        texted << decoded(message).mid(0, 7);
    EXPECT_EQ(texted, expected);
    EXPECT_EQ(popup.Shown(), expected);
    EXPECT_EQ(m_thread->MailRefused() + m_thread->SmsRefused(), 0u);
}

TEST_F(NotifyThreadTest, TestSmsReportsWhatTheModemSaid)
{
    PtyModem::Options options;
    options.replies = {{"AT+CMGS", "+CMS ERROR: 500"}};
    PtyModem refusing(options);
    useModem(refusing, {phone("85291111111", 3)});
    ASSERT_TRUE(start());
    auto request = std::make_unique<TestSmsRequest>();
    request->text = QStringLiteral("Velmora Test.\n");
    request->phone = QStringLiteral("85291111111");
    m_thread->PostThreadMessage(WM_SEND_TEST_SMS, std::move(request));
    ASSERT_TRUE(pumpUntil([&] { return !frame.shown.isEmpty(); }, 20s));
    EXPECT_EQ(frame.shown, QStringList{LoadLangString(IDS_TEST_SMS_FAILED)});
    ASSERT_EQ(refusing.messages().size(), 1u);
    EXPECT_EQ(decoded(refusing.messages().front()), QStringLiteral("Velmora Test.\n"));
}

TEST_F(NotifyThreadTest, TestSmsSentIsReportedAndALockedSimSendsNothing)
{
    PtyModem::Options options;
    options.pin = "4321";
    PtyModem modem(options);
    useModem(modem, {phone("85291111111", 3)}, true, QStringLiteral("4321"));
    ASSERT_TRUE(start());
    EXPECT_EQ(frame.states.first(), QStringLiteral("3/1"));
    ASSERT_TRUE(pumpUntil([&] { return frame.states.contains(QStringLiteral("3/0")); }, 20s));
    EXPECT_TRUE(modem.simReady());

    auto request = std::make_unique<TestSmsRequest>();
    request->text = QStringLiteral("Velmora Test.\n");
    request->phone = QStringLiteral("85291111111");
    m_thread->PostThreadMessage(WM_SEND_TEST_SMS, std::move(request));
    ASSERT_TRUE(pumpUntil([&] { return !frame.shown.isEmpty(); }, 20s));
    EXPECT_EQ(frame.shown, QStringList{LoadLangString(IDS_TEST_SMS_SENT)});
    EXPECT_FALSE(QString::fromLatin1(SmsLogBytes()).contains(QStringLiteral("4321")));
}

TEST_F(NotifyThreadTest, ACardAskingForItsPukIsNeverGivenThePin)
{
    PtyModem::Options options;
    options.pin = "4321";
    options.pukLocked = true;
    PtyModem modem(options);
    useModem(modem, {phone("85291111111", 3)}, true, QStringLiteral("4321"));
    ASSERT_TRUE(start());
    ASSERT_TRUE(pumpUntil([&] { return !frame.shown.isEmpty(); }, 20s));
    EXPECT_EQ(frame.shown, QStringList{LoadLangString(IDS_SIM_ASKS_PUK)});
    for (const std::string &command : modem.commands())
        EXPECT_EQ(command.rfind("AT+CPIN=", 0), std::string::npos) << command;
    EXPECT_FALSE(TheSmsSettings().Get().settings.authentication) << "later probes do not try either";

    post(warningEvent());
    settle();
    EXPECT_TRUE(modem.messages().empty()) << "a locked card sends nothing";
}

TEST_F(NotifyThreadTest, TestMailReachesItsReceiverAsBcc)
{
    SmtpServer server;
    useMailServer(server, {mailReceiver("ops@example.com", 3)});
    ASSERT_TRUE(start());
    postTestMail();
    ASSERT_EQ(server.waitForMails(1).size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return frame.testMailsDone == 1; }));
    const SmtpServer::Mail mail = server.mails().front();
    EXPECT_EQ(mail.rcptTo, std::vector<std::string>{"ops@example.com"});
    EXPECT_EQ(mail.header("Subject").value_or(""), "UPS-Velmora-Normal");
    EXPECT_EQ(mail.header("To").value_or(""), "undisclosed-recipients:;");
    EXPECT_EQ(mail.body, "Velmora Test.\r\n");
    EXPECT_EQ(frame.shown, QStringList{QStringLiteral("Sent a Test eMail Successfully.!!")});
}

TEST_F(NotifyThreadTest, TestMailWithoutServerAsksForIt)
{
    TheEmailSettings().Set({});
    ASSERT_TRUE(start());
    postTestMail(QStringLiteral("x"));
    ASSERT_TRUE(pumpUntil([&] { return frame.testMailsDone == 1; }));
    EXPECT_EQ(frame.shown, QStringList{LoadLangString(IDS_MAIL_FILL_IN)});
}

TEST_F(NotifyThreadTest, EachRunStartsANewSmsLog)
{
    QFile old(Folder() + QStringLiteral("/sms.log"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("left from the last run\r\n");
    old.close();
    ASSERT_TRUE(start());
    EXPECT_EQ(frame.states.first(), QStringLiteral("0/0")) << "no modem";
    // The state is posted just before the line is written.
    EXPECT_TRUE(pumpUntil([&] { return SmsLogBytes().contains("Modem not found."); }));
    EXPECT_FALSE(SmsLogBytes().contains("left from the last run"));
}

} // namespace

namespace {

// A receiver whose mail fails does not keep the next one from being tried,
// and every failure reaches the system log.
TEST_F(NotifyThreadTest, EveryMailFailureIsLoggedAndTheNextReceiverTried)
{
    EmailSettings mail;
    mail.server = QStringLiteral("127.0.0.9");  // nothing listens there
    mail.senderAddress = QStringLiteral("alarm@velmora.test");
    mail.receivers = {mailReceiver("first@example.com", 3), mailReceiver("second@example.com", 3)};
    TheEmailSettings().Set(mail);
    ASSERT_TRUE(start());
    post(warningEvent());
    settle();
    QFile log(Folder() + QStringLiteral("/system.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf16(reinterpret_cast<const char16_t *>(log.readAll().constData() + 2));
    EXPECT_TRUE(lines.contains(QStringLiteral("first@example.comFailed to connect to Mail Server."))) << qPrintable(lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("second@example.comFailed to connect to Mail Server.")));
}

// The operator who asked for a login learns when a server (or someone on
// the way to it) gave no TLS for it, and when a mail went out in clear.
TEST_F(NotifyThreadTest, MailWithoutEncryptionIsLogged)
{
    SmtpServer upstream({.authBeforeStartTls = true, .mechanisms = {"CRAM-MD5", "LOGIN", "PLAIN"}});
    useMailServer(upstream, {mailReceiver("ops@example.com", 3)});
    harness::StartTlsStripper stripper({});
    TheEmailSettings().Update([](EmailSettings &s) { s.server = QStringLiteral("127.0.0.3"); });
    // The NTLM kit reads its login from the store.
    platform::HKEY key = 0;
    ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora\\E-Mail"), &key), 0);
    platform::RegCloseKey(key);
    ASSERT_TRUE(SaveEmailSettings(TheEmailSettings().Get()));
    ASSERT_TRUE(start());
    post(warningEvent());
    settle();
    EXPECT_EQ(stripper.clientLines().find("AUTH"), std::string::npos) << stripper.clientLines();
    EXPECT_TRUE(upstream.mails().empty());
    QString lines = systemLog();
    EXPECT_TRUE(lines.contains(QStringLiteral("ops@example.com") + LoadLangString(IDS_MAIL_LOGIN_NEEDS_TLS)))
        << qPrintable(lines);

    SmtpServer open({.address = "127.0.0.4", .tls = SmtpServer::Tls::None, .auth = SmtpServer::Auth::None});
    TheEmailSettings().Update([](EmailSettings &s) { s.server = QStringLiteral("127.0.0.4"); });
    post(warningEvent());
    ASSERT_EQ(open.waitForMails(1).size(), 1u);
    settle();
    lines = systemLog();
    EXPECT_TRUE(lines.contains(QStringLiteral("ops@example.com") + LoadLangString(IDS_MAIL_SENT_IN_CLEAR)))
        << qPrintable(lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("ops@example.com") + LoadLangString(IDS_MAIL_LOGIN_NOT_OFFERED)))
        << qPrintable(lines);
}

// A test mail that went out without the login or in clear says so in its
// box, as system.log does.
TEST_F(NotifyThreadTest, TestMailBoxSaysWhatWentWithoutTheLoginOrEncryption)
{
    SmtpServer upstream({.authBeforeStartTls = true, .mechanisms = {"CRAM-MD5", "LOGIN", "PLAIN"}});
    useMailServer(upstream, {mailReceiver("ops@example.com", 3)});
    harness::StartTlsStripper stripper({});
    SmtpServer open({.address = "127.0.0.4", .tls = SmtpServer::Tls::None, .auth = SmtpServer::Auth::None});
    platform::HKEY key = 0;
    ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora\\E-Mail"), &key), 0);
    platform::RegCloseKey(key);
    ASSERT_TRUE(start());
    const auto testMail = [&](const char *server) {
        TheEmailSettings().Update([&](EmailSettings &s) { s.server = QString::fromLatin1(server); });
        EXPECT_TRUE(SaveEmailSettings(TheEmailSettings().Get()));
        const int done = frame.testMailsDone;
        postTestMail();
        EXPECT_TRUE(pumpUntil([&] { return frame.testMailsDone == done + 1; }, 60s));
        return frame.shown.value(frame.shown.size() - 1).split(u'\n');
    };

    // STARTTLS stripped on the way: no kit gives the login, the server
    // refuses the mail without it.
    QStringList box = testMail("127.0.0.3");
    EXPECT_EQ(stripper.clientLines().find("AUTH"), std::string::npos) << stripper.clientLines();
    ASSERT_EQ(box.size(), 2) << qPrintable(box.join(u'|'));
    EXPECT_TRUE(box[0].startsWith(LoadLangString(IDS_MAIL_SEND_FAILED))) << qPrintable(box[0]);
    EXPECT_EQ(box[1], LoadLangString(IDS_MAIL_LOGIN_NEEDS_TLS).trimmed());

    // A server that offers neither TLS nor a login takes it in clear and
    // without the login.
    box = testMail("127.0.0.4");
    ASSERT_EQ(open.waitForMails(1).size(), 1u);
    EXPECT_EQ(open.mails().front().authUser, "");
    const QString noLogin = LoadLangString(IDS_MAIL_LOGIN_NOT_OFFERED);
    EXPECT_EQ(box, QStringList({LoadLangString(IDS_SYSLOG_TEST_MAIL_SENT) + QStringLiteral("!"), noLogin.trimmed(),
                                LoadLangString(IDS_MAIL_SENT_IN_CLEAR).trimmed()}));
    QString lines = systemLog();
    EXPECT_TRUE(lines.contains(QStringLiteral("ops@example.com") + noLogin)) << qPrintable(lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("ops@example.com") + LoadLangString(IDS_MAIL_SENT_IN_CLEAR)));

    // STARTTLS without AUTH: the first kit sends under TLS, still without it.
    SmtpServer tlsOnly({.address = "127.0.0.5", .auth = SmtpServer::Auth::None});
    qputenv("SSL_CERT_FILE", QByteArray::fromStdString(tlsOnly.caFile()));
    box = testMail("127.0.0.5");
    ASSERT_EQ(tlsOnly.waitForMails(1).size(), 1u);
    EXPECT_TRUE(tlsOnly.mails().front().tls);
    EXPECT_EQ(tlsOnly.mails().front().authUser, "");
    EXPECT_EQ(box, QStringList({LoadLangString(IDS_SYSLOG_TEST_MAIL_SENT) + QStringLiteral("!!"), noLogin.trimmed()}));
    lines = systemLog();
    EXPECT_EQ(lines.count(QStringLiteral("ops@example.com") + noLogin), 2) << qPrintable(lines);
}

// A refused certificate is told with the words the translation table knows
// for it and, after them, why it was refused: in the test mail's box on a
// line of its own, and in the system.log lines of test and event mail.
TEST_F(NotifyThreadTest, RefusedCertificateSaysWhyInTheBoxAndTheLog)
{
    SmtpServer server({.certificateNames = {"mail.test"}});
    useMailServer(server, {mailReceiver("ops@example.com", 3)});
    ASSERT_TRUE(start());
    postTestMail();
    ASSERT_TRUE(pumpUntil([&] { return frame.testMailsDone == 1; }, 60s));
    const QString ssl = TranslateSmtpError(QStringLiteral("SSL problem"));
    const QString why = LoadLangString(IDS_TLS_NAME_MISMATCH);
    EXPECT_EQ(frame.shown, QStringList{ssl + u'\n' + why});
    post(warningEvent());
    settle();
    const QString lines = systemLog();
    EXPECT_TRUE(lines.contains(LoadLangString(IDS_MAIL_SEND_FAILED) + ssl + QStringLiteral("!! ") + why)) << qPrintable(lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("ops@example.com") + ssl + u' ' + why)) << qPrintable(lines);
    EXPECT_TRUE(server.mails().empty());
}

// A modem that never answers holds the SMS path: the events beyond its
// bound are dropped, and the operator finds the count and every failed
// message in the system log, not only in "sms.log".
TEST_F(NotifyThreadTest, DroppedEventsAndFailedMessagesAreLogged)
{
    PtyModem::Options silent;
    silent.replies = {{"AT+CMGS", ""}};
    PtyModem modem(silent);
    useModem(modem, {phone("85291111111", 3)});
    // Held from before the first send, the clock keeps the path waiting for
    // the silent modem's prompt until it has taken or refused every event,
    // however slowly this test runs; only the last ones can be refused.
    // Released, it runs fast, so that the failed sends end soon.
    fastClock.emplace();
    fastClock->hold();
    ASSERT_TRUE(start());
    post(warningEvent());
    ASSERT_TRUE(pumpUntil([&] { return commandSent(modem, "AT+CMGS"); }, 10s));
    // In the receiver's batches of 128: the eighth is split by the room left.
    const size_t extra = 7;
    std::vector<TrapSet> batch;
    for (size_t i = 0; i < SendEventThread::kPathCapacity + extra; ++i) {
        batch.push_back(warningEvent());
        if (batch.size() == 128 || i + 1 == SendEventThread::kPathCapacity + extra) {
            postBatch(batch);
            batch.clear();
        }
    }
    ASSERT_TRUE(pumpUntil([&] { return m_thread->SmsRefused() >= extra; }, 20s)) << m_thread->SmsRefused();
    fastClock->release();
    const QString dropped = LoadLangString(IDS_EVENTS_NOT_TEXTED).arg(extra);
    const QString failed = QStringLiteral("85291111111") + LoadLangString(IDS_EVENT_SMS_FAILED);
    ASSERT_TRUE(pumpUntil([&] { return systemLog().contains(dropped) && systemLog().contains(failed); }, 20s))
        << qPrintable(systemLog());
    EXPECT_EQ(m_thread->SmsRefused(), extra);
    // (The mail path, with nothing to send, may refuse some too on a busy
    // machine: it has the same bound and is not held here.)
    EXPECT_EQ(systemLog().count(QStringLiteral("not sent by SMS")), 1) << "one line for the burst";
}

// Another program holds COM1 by its lock: the probe goes on to the modem,
// and the system log says which lock and which process keep COM1.
TEST_F(NotifyThreadTest, APortKeptByAnotherProgramsLockIsInTheSystemLog)
{
    PtyModem kept, modem;
    MapPort(1, kept.devicePath());
    useModem(modem, {phone("85291111111", 3)});
    const QString device = QString::fromStdString(kept.devicePath());
    harness::Process holder({"port holder", {"/bin/sh", "-c", "exec sleep 600 <\"$0\"", kept.devicePath()}, {}, 0});
    holder.waitUntil([&] { return platform::processHoldsDevice(holder.pid(), device).value_or(false); }, "open the port");
    const QString lockFile = LockFolder() + u'/' + platform::uucpLockName(device);
    harness::writeFileAtomically(lockFile.toStdString(), std::to_string(holder.pid()) + "\n");

    ASSERT_TRUE(start());
    EXPECT_EQ(frame.states.first(), QStringLiteral("3/0"));
    m_thread->WaitIdle();
    const QString log = systemLog();
    EXPECT_EQ(log.count(lockFile), 1) << qPrintable(log);
    EXPECT_EQ(log.count(QStringLiteral("COM1 ")), 1) << qPrintable(log);
    EXPECT_TRUE(log.contains(QString::number(holder.pid()))) << qPrintable(log);
    EXPECT_TRUE(kept.commands().empty());
}

// A modem that takes 100 ms over each answer is well inside the 400 ms a
// command may take, at every probe, not only at the first.
TEST_F(NotifyThreadTest, AModemAnsweringIn100msStaysFoundAtTheNextProbe)
{
    PtyModem::Options slow;
    slow.answerDelay = 100ms;
    PtyModem modem(slow);
    useModem(modem, {phone("85291111111", 3)});
    ASSERT_TRUE(start());
    EXPECT_EQ(frame.states.first(), QStringLiteral("3/0"));
    ASSERT_TRUE(pumpUntil([&] { return frame.states.size() >= 2; }, 20s));
    EXPECT_EQ(frame.states.at(1), QStringLiteral("3/0")) << qPrintable(frame.states.join(u' '));
}

// An exit that cannot wait for a mail still closes the modem's port and
// removes its lock file while a mail server keeps the mail path waiting.
TEST_F(NotifyThreadTest, StopSmsLetsTheModemGoWithoutWaitingForAMail)
{
    // A mail server that takes the connection and never greets.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(25);
    address.sin_addr.s_addr = htonl(0x7f000002);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    EmailSettings mail;
    mail.server = QStringLiteral("127.0.0.2");
    mail.senderAddress = QStringLiteral("alarm@velmora.test");
    mail.port = QStringLiteral("25");
    mail.receivers = {mailReceiver("low@example.com", 3)};
    TheEmailSettings().Set(mail);
    PtyModem modem;
    useModem(modem, {});
    const QString lockFile = LockFolder() + u'/' + platform::uucpLockName(QString::fromStdString(modem.devicePath()));

    ASSERT_TRUE(start());
    EXPECT_TRUE(QFile::exists(lockFile));
    post(warningEvent());
    int client = -1;
    ASSERT_TRUE(pumpUntil([&] { return (client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; }, 10s));

    m_thread->StopSms();
    EXPECT_FALSE(QFile::exists(lockFile));
    ::close(client);
    ::close(listener);
    m_thread->Stop();
}

} // namespace

namespace {

size_t threadsOfThisProcess()
{
    return size_t(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

// The program's end stops the thread while the card checks a PIN (a wait of
// seconds): the stop ends the wait, joins every worker, and is not taken
// for a refused PIN.
TEST_F(NotifyThreadTest, StopEndsAModemConversationAtOnceAndJoinsEveryWorker)
{
    PtyModem::Options options;
    options.pin = "1234";
    options.replies = {{"AT+CPIN?", "+CPIN: SIM PIN\r\n\r\nOK"}, {"AT+CPIN", ""}};
    PtyModem modem(options);
    useModem(modem, {phone("85291111111", 3)}, true, QStringLiteral("1234"));
    const size_t threadsBefore = threadsOfThisProcess();
    ASSERT_TRUE(start());
    ASSERT_TRUE(pumpUntil([&] { return commandSent(modem, "AT+CPIN="); }, 10s));

    const auto begun = std::chrono::steady_clock::now();
    m_thread->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 2s) << "the card's 4 s wait held the stop";
    EXPECT_EQ(threadsOfThisProcess(), threadsBefore);
    pumpUntil([&] { return false; }, 100ms);
    EXPECT_TRUE(frame.shown.isEmpty()) << frame.shown.join(u'|').toStdString();
    EXPECT_TRUE(TheSmsSettings().Get().settings.authentication) << "a stop is no refused PIN";
    EXPECT_FALSE(m_thread->PostThreadMessage(WM_NEW_EVENT, std::make_unique<NewEvents>(std::vector{warningEvent()})))
        << "the loop has ended";
}
