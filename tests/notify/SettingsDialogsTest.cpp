// The SMS and e-mail settings dialogs driven as an operator would: what
// they store in the registry, in its own format, what they show, and what
// they hand the notification thread.
#include "engine/AppGlobals.h"
#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "notify/NotifyRequests.h"
#include "notify/NotifySettings.h"
#include "notify/dialogs/EmailDlg.h"
#include "notify/dialogs/SmsDlg.h"
#include "platform/core/MessagePayload.h"
#include "platform/core/Registry.h"
#include "platform/core/Thread.h"
#include "platform/framework/Edit.h"
#include "platform/framework/ListCtrl.h"
#include "platform/framework/WinApp.h"
#include "tests/harness/EventWait.h"
#include "tests/support/DialogDriver.h"

#include <QMutex>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dialogdriver;
using namespace platform;

namespace {

class TestApp : public framework::CWinApp
{
public:
    // The application name appears in the test SMS and e-mail texts that the recording thread
    // keeps.
    TestApp() : CWinApp(QStringLiteral("Velmora")) {}
};
TestApp theApp;

const QString kSmsKey = QStringLiteral("SOFTWARE\\Tollary_Velmora\\SMS");
const QString kMailKey = QStringLiteral("SOFTWARE\\Tollary_Velmora\\E-Mail");

// Stores the text as UTF-16 bytes, two per character, with no terminating NUL. This is the same
// form readValue expects the dialogs to write. A failed ASSERT here leaves only this helper, not
// the test.
void writeValue(const QString &key, const QString &name, const QString &text)
{
    HKEY k = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key, &k), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(k, name, REG_SZ, reinterpret_cast<const BYTE *>(text.utf16()), DWORD(text.size() * 2)),
              ERROR_SUCCESS);
    RegCloseKey(k);
}

// The value as stored: its bytes must be the text without a NUL.
QString readValue(const QString &key, const QString &name)
{
    HKEY k = 0;
    // The marker strings make a failed comparison show whether the key or the value was missing.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, &k) != ERROR_SUCCESS)
        return QStringLiteral("<no key>");
    BYTE buffer[4096];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LSTATUS status = RegQueryValueEx(k, name, &type, buffer, &size);
    RegCloseKey(k);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return QStringLiteral("<none>");
    // size / 2 gives the number of UTF-16 units read. A NUL stored after the text would end up in
    // the string and fail the comparison. The 4096-byte buffer holds up to 2048 units.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), size / 2);
}

// Stands in for the notification thread: keeps what the dialogs post.
class RecordingThread : public CWinThread
{
public:
    RecordingThread()
    {
        // Each handler takes the request passed through the message and keeps it as
        // "destination|text". A message whose payload cannot be taken is ignored.
        OnThreadMessage(WM_SEND_TEST_SMS, [this](WPARAM w, LPARAM) {
            if (auto request = TakePayload<TestSmsRequest>(w)) {
                QMutexLocker lock(&mutex);
                sms << request->phone + u'|' + request->text;
            }
        });
        OnThreadMessage(WM_SEND_TEST_MAIL, [this](WPARAM w, LPARAM) {
            if (auto request = TakePayload<TestMailRequest>(w)) {
                QMutexLocker lock(&mutex);
                mail << request->receiver + u'|' + request->subject;
                // Kept so the test can post WM_TEST_MAIL_DONE back to the dialog that asked for
                // the test mail.
                replyTo = request->replyTo;
            }
        });
    }
    BOOL InitInstance() override { return TRUE; }
    // The lists are filled on the recording thread, so they are copied out under the mutex.
    QStringList Sms()
    {
        QMutexLocker lock(&mutex);
        return sms;
    }
    QStringList Mail()
    {
        QMutexLocker lock(&mutex);
        return mail;
    }
    // Atomic because the thread writes it while the test thread polls it in pumpUntil.
    std::atomic<HWND> replyTo{0};

private:
    QMutex mutex;
    QStringList sms;
    QStringList mail;
};

class SettingsDialogsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Per the XDG convention, anything written under the config home goes into this test's own
        // folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
        writeValue(kSmsKey, QStringLiteral("Authentication"), QStringLiteral("Enable"));
        writeValue(kSmsKey, QStringLiteral("Pin Code"), QStringLiteral("4321"));
        // Six '^'-ended fields per receiver: number, from time, to time, severity code, message
        // template, and state. The dialog shows code 5 as Critical, 3 as Information and 4 as
        // Warning.
        writeValue(kSmsKey, QStringLiteral("RecvList"),
                   QStringLiteral("85291111111^08:00:00^17:00:00^5^Alarm-DA-EM-SE-^Enable^"
                                  "85292222222^00:00:00^24:00:00^3^-TI-DN-^Disable^"));
        writeValue(kMailKey, QStringLiteral("Authentication"), QStringLiteral("Enable"));
        writeValue(kMailKey, QStringLiteral("User"), QStringLiteral("velmora"));
        writeValue(kMailKey, QStringLiteral("Password"), QStringLiteral("mail-pass-1"));
        writeValue(kMailKey, QStringLiteral("Mail Server"), QStringLiteral("mail.example.com"));
        writeValue(kMailKey, QStringLiteral("Sender"), QStringLiteral("Velmora Alarm"));
        writeValue(kMailKey, QStringLiteral("Sender Address"), QStringLiteral("alarm@velmora.test"));
        writeValue(kMailKey, QStringLiteral("SMTP port"), QStringLiteral("587"));
        // E-mail receivers have four fields: address, severity code, subject template and state.
        // Here 4 is Warning and 5 is Critical.
        writeValue(kMailKey, QStringLiteral("RecvList"),
                   QStringLiteral("ops@example.com^4^UPS-DN-SE-^Enable^boss@example.com^5^-EM-^Disable^"));
        ASSERT_TRUE(m_thread.CreateThread());
        // The dialogs post their test requests through this global, so it points at the recording
        // thread for the test's duration.
        g_pSendEventThread = &m_thread;
        g_strLocalAddress = QStringLiteral("192.168.1.5");
    }
    void TearDown() override
    {
        // Clears the global and the shared SMS and e-mail settings, so the next test starts from
        // what the registry holds rather than from published state.
        g_pSendEventThread = nullptr;
        g_strLocalAddress.clear();
        TheSmsSettings().Set({});
        TheEmailSettings().Set({});
        qunsetenv("XDG_CONFIG_HOME");
    }

    QTemporaryDir m_dir;
    RecordingThread m_thread;
};

QStringList row(CListCtrl *list, int r, int columns)
{
    QStringList cells;
    for (int c = 0; c < columns; ++c)
        cells << list->GetItemText(r, c);
    return cells;
}

CListCtrl *listOf(DialogDriver &d, int id)
{
    return static_cast<CListCtrl *>(d.control(id));
}

TEST_F(SettingsDialogsTest, SmsDialogShowsTheStoredSettingsAndAddsAReceiver)
{
    using namespace sms_dialog;
    CSMSDlg dialog(nullptr);
    // Building the dialog alone has already read the registry list and published it to the shared
    // settings.
    EXPECT_EQ(TheSmsSettings().Get().settings.receivers.size(), 2) << "loaded and handed on at construction";
    dialog.SetModemState(3, false);
    ScriptedMessageBoxes boxes;
    runModal(dialog, [&](DialogDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("Short Message Service Configuration"));
        EXPECT_EQ(d.text(IDC_MODEM_STATE), QStringLiteral("GSM Modem Connected to COM 3"));
        EXPECT_TRUE(d.isChecked(IDC_AUTHENTICATION));
        EXPECT_TRUE(d.isEnabled(IDC_PIN_CODE));
        EXPECT_TRUE(static_cast<CEdit *>(d.control(IDC_PIN_CODE))->GetStyle() & ES_PASSWORD) << "the PIN is masked";
        CListCtrl *list = listOf(d, IDC_RECEIVERS);
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(row(list, 0, 6), (QStringList{"85291111111", "08:00:00", "17:00:00", "Critical", "Alarm-DA-EM-SE-",
                                                "Enable"}));
        EXPECT_EQ(row(list, 1, 6),
                  (QStringList{"85292222222", "00:00:00", "24:00:00", "Information", "-TI-DN-", "Disable"}));
        // Modify and Test stay disabled until a receiver is selected.
        EXPECT_FALSE(d.isEnabled(IDC_MODIFY));
        EXPECT_FALSE(d.isEnabled(IDC_TEST));

        d.selectListItem(IDC_RECEIVERS, 0);
        EXPECT_TRUE(d.isEnabled(IDC_MODIFY));
        EXPECT_TRUE(d.isEnabled(IDC_REMOVE));
        EXPECT_TRUE(d.isEnabled(IDC_TEST));

        NextModal editor([&](DialogDriver &e) {
            using namespace sms_receiver;
            EXPECT_EQ(e.window()->windowTitle(), QStringLiteral("New Receiver"));
            // A new receiver starts with "-" as its template and the prefix text field disabled.
            EXPECT_EQ(e.text(IDC_BODY), QStringLiteral("-"));
            EXPECT_FALSE(e.isEnabled(IDC_PREFIX_TEXT));
            e.setText(IDC_PHONE, QStringLiteral("12a4"));
            e.click(IDOK);
            // An invalid number raises one "Error" box and leaves the editor open, so the same
            // editor goes on to take a valid number.
            ASSERT_EQ(boxes.texts().size(), 1) << "an illegal number keeps the editor open";
            EXPECT_EQ(boxes.boxes().front().caption, QStringLiteral("Error"));
            e.setText(IDC_PHONE, QStringLiteral("85293333333"));
            e.setChecked(IDC_PREFIX, true);
            // "-" and "^" would split the template or the stored list.
            e.setText(IDC_PREFIX_TEXT, QStringLiteral("U-P^S"));
            // The field drops '-' and '^' as they are typed, so "U-P^S" becomes "UPS".
            EXPECT_EQ(e.text(IDC_PREFIX_TEXT), QStringLiteral("UPS"));
            e.setChecked(IDC_TAG_EM, true);
            e.setChecked(IDC_TAG_DA, true);
            // The template puts the prefix first, then the tags in a fixed order: DA comes before
            // EM even though EM was checked first.
            EXPECT_EQ(e.text(IDC_BODY), QStringLiteral("UPS-DA-EM-"));
            e.selectCombo(IDC_SEVERITY, QStringLiteral("Warning"));
            // Only From is changed, so To keeps its default of 24:00:00.
            e.selectCombo(IDC_FROM, QStringLiteral("08:00:00"));
            e.screenshot(QStringLiteral("wnotify-sms-receiver"));
            e.click(IDOK);
        });
        d.click(IDC_NEW);
        ASSERT_EQ(list->GetItemCount(), 3);
        EXPECT_EQ(row(list, 2, 6),
                  (QStringList{"85293333333", "08:00:00", "24:00:00", "Warning", "UPS-DA-EM-", "Enable"}));
        d.screenshot(QStringLiteral("wnotify-sms"));

        d.click(IDC_TEST);
        // Closing with Cancel still leaves the added receiver in the registry and in the shared
        // settings, as the checks below show.
        d.click(IDCANCEL);
    });
    EXPECT_EQ(readValue(kSmsKey, QStringLiteral("RecvList")),
              QStringLiteral("85291111111^08:00:00^17:00:00^5^Alarm-DA-EM-SE-^Enable^"
                             "85292222222^00:00:00^24:00:00^3^-TI-DN-^Disable^"
                             "85293333333^08:00:00^24:00:00^4^UPS-DA-EM-^Enable^"));
    EXPECT_EQ(TheSmsSettings().Get().settings.receivers.size(), 3) << "the thread sees the new list";
    ASSERT_TRUE(harness::pumpUntil([&] { return m_thread.Sms().size() == 1; }));
    // The test request names the added receiver's number and starts its text with the prefix and a
    // newline.
    EXPECT_TRUE(m_thread.Sms().front().startsWith(QStringLiteral("85293333333|UPS\n")));
    EXPECT_TRUE(m_thread.Sms().front().endsWith(QStringLiteral("\nVelmora Test.\n")));
}

TEST_F(SettingsDialogsTest, SmsApplyStoresThePinSettingsAndEightReceiversDisableNew)
{
    using namespace sms_dialog;
    QString list;
    for (int i = 0; i < 8; ++i)
        list += QStringLiteral("8529000000%1^00:00:00^24:00:00^4^-^Enable^").arg(i);
    writeValue(kSmsKey, QStringLiteral("RecvList"), list);
    CSMSDlg dialog(nullptr);
    runModal(dialog, [&](DialogDriver &d) {
        // New is disabled at eight receivers and enabled again once one is removed.
        EXPECT_FALSE(d.isEnabled(IDC_NEW));
        d.selectListItem(IDC_RECEIVERS, 7);
        d.click(IDC_REMOVE);
        EXPECT_TRUE(d.isEnabled(IDC_NEW));
        EXPECT_EQ(listOf(d, IDC_RECEIVERS)->GetItemCount(), 7);

        // A receiver modified with nothing but its number keeps the rest.
        d.selectListItem(IDC_RECEIVERS, 0);
        NextModal editor([&](DialogDriver &e) {
            EXPECT_EQ(e.window()->windowTitle(), QStringLiteral("Modify Receiver"));
            // The stored code 4 shows as combo index 1.
            EXPECT_EQ(e.comboSelection(sms_receiver::IDC_SEVERITY), 1) << "Warning";
            e.setText(sms_receiver::IDC_PHONE, QStringLiteral("123"));
            e.click(IDOK);
        });
        d.click(IDC_MODIFY);
        EXPECT_EQ(row(listOf(d, IDC_RECEIVERS), 0, 6),
                  (QStringList{"123", "00:00:00", "24:00:00", "Warning", "-", "Enable"}));

        d.setChecked(IDC_AUTHENTICATION, false);
        EXPECT_FALSE(d.isEnabled(IDC_PIN_CODE));
        // Apply writes Authentication as "Disable" but keeps the stored PIN.
        d.click(IDC_APPLY);
        d.click(IDCANCEL);
    });
    EXPECT_EQ(readValue(kSmsKey, QStringLiteral("Authentication")), QStringLiteral("Disable"));
    EXPECT_EQ(readValue(kSmsKey, QStringLiteral("Pin Code")), QStringLiteral("4321"));
    EXPECT_FALSE(TheSmsSettings().Get().settings.authentication);
    EXPECT_TRUE(readValue(kSmsKey, QStringLiteral("RecvList")).startsWith(QStringLiteral("123^00:00:00^24:00:00^4^-^Enable^")));
    // Each receiver contributes six '^', so seven receivers give 42.
    EXPECT_EQ(readValue(kSmsKey, QStringLiteral("RecvList")).count(u'^'), 7 * 6);
}

TEST_F(SettingsDialogsTest, SmsModemLineCountsThreeMissedReportsBeforeItGivesUp)
{
    using namespace sms_dialog;
    CSMSDlg dialog(nullptr);
    runModal(dialog, [&](DialogDriver &d) {
        // With the SIM flag set, the line adds the lock notice after the port.
        dialog.SetModemState(3, true);
        EXPECT_EQ(d.text(IDC_MODEM_STATE), QStringLiteral("GSM Modem Connected to COM 3,SIM Card is Locked."));
        dialog.SetModemState(3, false);
        EXPECT_EQ(d.text(IDC_MODEM_STATE), QStringLiteral("GSM Modem Connected to COM 3."));
        // Two reports without a port leave the connected text in place; the third switches it to
        // "Not be Connected".
        dialog.SetModemState(0, false);
        dialog.SetModemState(0, false);
        EXPECT_EQ(d.text(IDC_MODEM_STATE), QStringLiteral("GSM Modem Connected to COM 3."));
        dialog.SetModemState(0, false);
        EXPECT_EQ(d.text(IDC_MODEM_STATE), QStringLiteral("GSM Modem Not be Connected !!"));
        // This turns PIN authentication off and writes it to the registry without Apply, as the
        // check after Cancel shows.
        dialog.SwitchPinAuthenticationOff();
        EXPECT_FALSE(d.isChecked(IDC_AUTHENTICATION));
        EXPECT_FALSE(d.isEnabled(IDC_PIN_CODE));
        d.click(IDCANCEL);
    });
    EXPECT_EQ(readValue(kSmsKey, QStringLiteral("Authentication")), QStringLiteral("Disable"));
}

TEST_F(SettingsDialogsTest, EmailDialogShowsTheStoredSettingsAndAddsAReceiver)
{
    using namespace email_dialog;
    CEmailDlg dialog(nullptr);
    // As with SMS, construction has already loaded and published the stored e-mail settings.
    EXPECT_EQ(TheEmailSettings().Get().server, QStringLiteral("mail.example.com"));
    ScriptedMessageBoxes boxes;
    runModal(dialog, [&](DialogDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("E-Mail Configuration"));
        EXPECT_EQ(d.text(IDC_SERVER), QStringLiteral("mail.example.com"));
        EXPECT_EQ(d.text(IDC_PORT), QStringLiteral("587"));
        EXPECT_EQ(d.text(IDC_USER), QStringLiteral("velmora"));
        EXPECT_TRUE(static_cast<CEdit *>(d.control(IDC_PASSWORD))->GetStyle() & ES_PASSWORD)
            << "the password is masked";
        CListCtrl *list = listOf(d, IDC_RECEIVERS);
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(row(list, 0, 4), (QStringList{"ops@example.com", "Warning", "UPS-DN-SE-", "Enable"}));
        EXPECT_EQ(row(list, 1, 4), (QStringList{"boss@example.com", "Critical", "-EM-", "Disable"}));

        NextModal editor([&](DialogDriver &e) {
            using namespace email_receiver;
            e.setText(IDC_RECEIVER, QStringLiteral("a@b"));
            e.click(IDOK);
            // "a@b" is refused with exactly one box, and the editor stays open for a valid
            // address.
            ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Receiver is illegal !")});
            e.setText(IDC_RECEIVER, QStringLiteral("night@example.com"));
            e.setChecked(IDC_PREFIX, true);
            // '^' and '-' are dropped, leaving "Night". The tags then follow in the order DN, EM.
            e.setText(IDC_PREFIX_TEXT, QStringLiteral("Night^-"));
            e.setChecked(IDC_TAG_DN, true);
            e.setChecked(IDC_TAG_EM, true);
            EXPECT_EQ(e.text(IDC_SUBJECT), QStringLiteral("Night-DN-EM-"));
            e.selectCombo(IDC_SEVERITY, QStringLiteral("Critical"));
            e.screenshot(QStringLiteral("wnotify-email-receiver"));
            e.click(IDOK);
        });
        d.click(IDC_NEW);
        ASSERT_EQ(list->GetItemCount(), 3);
        d.screenshot(QStringLiteral("wnotify-email"));

        d.setText(IDC_PORT, QStringLiteral("65535"));
        d.click(IDC_APPLY);
        // 65535 is outside the accepted range, so Apply shows the range and puts 25 back in the
        // field.
        EXPECT_EQ(boxes.texts().last(), QStringLiteral("0 \uFF5E 65534"));
        EXPECT_EQ(d.text(IDC_PORT), QStringLiteral("25"));

        d.selectListItem(IDC_RECEIVERS, 2);
        d.click(IDC_TEST);
        // Test stays disabled until the dialog receives WM_TEST_MAIL_DONE at the window it passed
        // as replyTo.
        EXPECT_FALSE(d.isEnabled(IDC_TEST)) << "until the test has ended";
        ASSERT_TRUE(harness::pumpUntil([&] { return m_thread.replyTo != 0; }));
        // Sends the reply a notification thread would give when the mail test ends.
        platform::PostMessage(m_thread.replyTo, WM_TEST_MAIL_DONE, 0, 0);
        EXPECT_TRUE(harness::pumpUntil([&] { return d.isEnabled(IDC_TEST); }));
        d.click(IDCANCEL);
    });
    EXPECT_EQ(readValue(kMailKey, QStringLiteral("RecvList")),
              QStringLiteral("ops@example.com^4^UPS-DN-SE-^Enable^boss@example.com^5^-EM-^Disable^"
                             "night@example.com^5^Night-DN-EM-^Enable^"));
    EXPECT_EQ(readValue(kMailKey, QStringLiteral("SMTP port")), QStringLiteral("25"));
    // The password field was never edited, so the stored password is unchanged.
    EXPECT_EQ(readValue(kMailKey, QStringLiteral("Password")), QStringLiteral("mail-pass-1"));
    EXPECT_EQ(m_thread.Mail(), QStringList{QStringLiteral("night@example.com|Night-Velmora-Velmora Test.-")});
    EXPECT_EQ(TheEmailSettings().Get().receivers.size(), 3u);
}

TEST_F(SettingsDialogsTest, EmailPortTextsOnApply)
{
    using namespace email_dialog;
    // Pairs of typed and stored text. Values from 0 to 65534 are kept as typed, while
    // out-of-range, non-numeric or empty input becomes 25.
    const std::pair<const char *, const char *> cases[] = {
        {"0", "0"}, {"65534", "65534"}, {"65535", "25"}, {"-1", "25"}, {"25a", "25"}, {"", "25"}};
    for (const auto &entry : cases) {
        const char *typed = entry.first;
        const char *stored = entry.second;
        // A fresh dialog for each case; the registry carries over between cases, but each Apply
        // overwrites the port.
        CEmailDlg dialog(nullptr);
        ScriptedMessageBoxes boxes;
        runModal(dialog, [&](DialogDriver &d) {
            d.setText(IDC_PORT, QString::fromLatin1(typed));
            d.click(IDC_APPLY);
            d.click(IDCANCEL);
        });
        EXPECT_EQ(readValue(kMailKey, QStringLiteral("SMTP port")), QString::fromLatin1(stored)) << typed;
        // One box is expected exactly when the stored text differs from the typed text, that is,
        // when the input was replaced by 25.
        EXPECT_EQ(boxes.texts().size(), QString::fromLatin1(stored) == QString::fromLatin1(typed) ? 0 : 1) << typed;
    }
}

} // namespace
