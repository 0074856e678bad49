// The receiver list and PIN settings as the registry keeps them.
#include "notify/SmsReceivers.h"
#include "notify/SmsSettingsStore.h"
#include "tests/sms/SmsFixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// These are the words the dialog shows for on and off. FormatRecvList writes one of them as each
// receiver's sixth field, and ParseRecvList sets m_nEnable to 1 only when that field equals the
// enable word it is given.
const QString kEnable = QStringLiteral("Enable");
const QString kDisable = QStringLiteral("Disable");

// Builds a PhoneSet from narrow strings so a test can compare whole receivers. Here enable is 1
// for on and 0 for off, the same values ParseRecvList produces.
PhoneSet receiver(const char *phone, const char *from, const char *to, int severity, const char *messageTemplate,
                  int enable)
{
    PhoneSet r;
    r.m_strPhone = QString::fromUtf8(phone);
    r.m_strDutyFrom = QString::fromUtf8(from);
    r.m_strDutyTo = QString::fromUtf8(to);
    r.m_nMinSeverity = severity;
    r.m_strTemplate = QString::fromUtf8(messageTemplate);
    r.m_nEnable = enable;
    return r;
}

TEST(RecvList, TwoReceiversComeBackInTheirOrder)
{
    const QList<PhoneSet> list = {receiver("0912345678", "08:00:00", "17:00:00", 5, "Alarm-DA-EM-", 1),
                                  receiver("85291234567", "00:00:00", "24:00:00", 3, "-SE-", 0)};
    // Each receiver becomes six caret-terminated fields: phone, duty start, duty end, severity,
    // template and the enable word. Two receivers therefore give twelve fields.
    const QString value = FormatRecvList(list, kEnable, kDisable);
    EXPECT_EQ(value, QStringLiteral("0912345678^08:00:00^17:00:00^5^Alarm-DA-EM-^Enable^"
                                    "85291234567^00:00:00^24:00:00^3^-SE-^Disable^"));
    EXPECT_EQ(ParseRecvList(value, kEnable), list);
}

TEST(RecvList, AReceiverCutShortIsDropped)
{
    const QString value = QStringLiteral("0912345678^08:00:00^17:00:00^5^Alarm-DA-EM-^Enable^"
                                         "85291234567^00:00:00^24:00:00^3^");
    // The second receiver stops after its severity field. Only complete six-field groups are kept,
    // so one receiver remains.
    const QList<PhoneSet> list = ParseRecvList(value, kEnable);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].m_strPhone, QStringLiteral("0912345678"));
}

TEST(RecvList, EmptyFieldsKeepTheirPlace)
{
    // An empty list formats as two spaces rather than an empty string, and that value parses back
    // to no receivers.
    EXPECT_EQ(FormatRecvList({}, kEnable, kDisable), QStringLiteral("  "));
    EXPECT_TRUE(ParseRecvList(QStringLiteral("  "), kEnable).isEmpty());
    // Empty text fields are written as a single space so each field keeps its place between
    // carets. The space comes back on reading; it is not turned back into an empty string.
    const QString value = FormatRecvList({receiver("", "", "", 4, "", 1)}, kEnable, kDisable);
    EXPECT_EQ(value, QStringLiteral(" ^ ^ ^4^ ^Enable^"));
    const QList<PhoneSet> back = ParseRecvList(value, kEnable);
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].m_strTemplate, QStringLiteral(" "));
    EXPECT_EQ(back[0].m_nMinSeverity, 4);
}

TEST(RecvList, ACaretNeverShiftsTheFields)
{
    // Carets inside a phone or template are removed when formatting. So "12^3" comes back as
    // "123", and the second receiver still starts at its own phone field.
    const QString value =
        FormatRecvList({receiver("12^3", "08:00:00", "17:00:00", 4, "Al^arm^-DA-", 1), receiver("456", "a", "b", 5, "-", 1)},
                       kEnable, kDisable);
    const QList<PhoneSet> back = ParseRecvList(value, kEnable);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].m_strPhone, QStringLiteral("123"));
    EXPECT_EQ(back[0].m_strTemplate, QStringLiteral("Alarm-DA-"));
    EXPECT_EQ(back[1].m_strPhone, QStringLiteral("456"));
}

TEST(RecvList, MalformedFieldsReadSafely)
{
    // Severities outside 3..5 read as Information; an unknown word as off;
    // doubled carets are skipped as empty pieces.
    const QList<PhoneSet> list =
        ParseRecvList(QStringLiteral("1^a^b^x^t^enable^^2^a^b^9^t^Enable^3^a^b^0^t^Disable^"), kEnable);
    // Trace: in group one, "x" is no severity, so it reads as 3, and "enable" does not equal
    // "Enable", so it is off. The empty piece from "^^" is skipped. Group two's 9 reads as 3 and
    // it is on. Group three's 0 reads as 3.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].m_nMinSeverity, 3);
    EXPECT_EQ(list[0].m_nEnable, 0);
    EXPECT_EQ(list[1].m_nMinSeverity, 3);
    EXPECT_EQ(list[1].m_nEnable, 1);
    EXPECT_EQ(list[2].m_nMinSeverity, 3);
    // The dialog's own words decide, in any language.
    EXPECT_EQ(ParseRecvList(QStringLiteral("1^a^b^5^t^\u555f\u7528^"), QStringLiteral("\u555f\u7528"))[0].m_nEnable, 1);
}

TEST(RecvList, AValueOverEightKilobytesIsNotRead)
{
    // 4096 characters at two bytes each make 8192 bytes, which still parses. One more space makes
    // 8194 bytes, and the whole value is then refused, not truncated.
    const QString fits = QStringLiteral("1^a^b^5^t^Enable^").leftJustified(4096, u' ');
    EXPECT_EQ(ParseRecvList(fits, kEnable).size(), 1);
    EXPECT_TRUE(ParseRecvList(fits + u' ', kEnable).isEmpty());
    QString many;
    while (many.size() < 100000)
        many += QStringLiteral("1^a^b^5^t^Enable^");
    EXPECT_TRUE(ParseRecvList(many, kEnable).isEmpty());
}

class SmsSettingsStoreTest : public SmsFixture {};

// Writes a raw REG_SZ straight into the SMS key, two bytes per UTF-16 unit and with no terminating
// NUL. This bypasses the store's own writers. A failed ASSERT here only returns from setText.
void setText(const QString &name, const QString &text)
{
    HKEY key = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora\\SMS"), &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const BYTE *>(text.utf16()), DWORD(text.size() * 2)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(SmsSettingsStoreTest, WrittenSettingsReadBack)
{
    const QList<PhoneSet> list = {receiver("0912345678", "08:00:00", "17:00:00", 5, "Alarm-DA-EM-", 1)};
    ASSERT_TRUE(SaveSmsPinSettings(true, QStringLiteral("1234")));
    ASSERT_TRUE(SaveRecvList(list, kEnable, kDisable));
    SmsSettings settings;
    ASSERT_TRUE(LoadSmsSettings(settings, kEnable));
    EXPECT_TRUE(settings.authentication);
    EXPECT_EQ(settings.pin, QStringLiteral("1234"));
    EXPECT_EQ(settings.receivers, list);

    // Stored without a terminating NUL, two bytes a character.
    HKEY key = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tollary_Velmora\\SMS"), &key), ERROR_SUCCESS);
    DWORD size = 0, type = 0;
    ASSERT_EQ(RegQueryValueEx(key, QStringLiteral("Pin Code"), &type, nullptr, &size), ERROR_SUCCESS);
    // "1234" is four characters at two bytes each, which is 8 bytes, so no terminator is counted.
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(type, REG_SZ);
    RegCloseKey(key);
}

TEST_F(SmsSettingsStoreTest, AuthenticationIsOnOnlyForEnable)
{
    // Authentication is set to the opposite value first, so each case shows that the load really
    // wrote the field. Only "Enable" and "enable" turn it on.
    for (const auto &[text, on] : {std::pair{"Enable", true}, {"enable", true}, {"ENABLE", false}, {"Disable", false},
                                   {"", false}}) {
        setText(QStringLiteral("Authentication"), QString::fromLatin1(text));
        SmsSettings settings;
        settings.authentication = !on;
        ASSERT_TRUE(LoadSmsSettings(settings, kEnable));
        EXPECT_EQ(settings.authentication, on) << text;
    }
}

TEST_F(SmsSettingsStoreTest, UnreadableValuesLeaveWhatWasThere)
{
    // 200 characters make 400 bytes, so the old pin "4321" is kept. The 4097-character list,
    // however, empties the receivers instead of keeping them.
    setText(QStringLiteral("Pin Code"), QString(200, u'1'));  // larger than the reader's buffer
    setText(QStringLiteral("RecvList"), QStringLiteral("1^a^b^5^t^Enable^").leftJustified(4097, u' '));
    SmsSettings settings;
    settings.pin = QStringLiteral("4321");
    settings.receivers = {receiver("1", "a", "b", 5, "t", 1)};
    ASSERT_TRUE(LoadSmsSettings(settings, kEnable));
    EXPECT_EQ(settings.pin, QStringLiteral("4321"));
    EXPECT_TRUE(settings.receivers.isEmpty());

    // A list too large to be read back is not written over a good one.
    ASSERT_TRUE(SaveRecvList({receiver("1", "a", "b", 5, "t", 1)}, kEnable, kDisable));
    QList<PhoneSet> huge;
    // Each receiver formats to 63 characters, so 200 of them make 12600, far over the 4096 that
    // can be read back. The save is refused, and the earlier one-receiver list survives.
    for (int i = 0; i < 200; ++i)
        huge << receiver("0912345678", "08:00:00", "17:00:00", 5, "Alarm-DA-TI-DN-IP-EM-SE-", 1);
    EXPECT_FALSE(SaveRecvList(huge, kEnable, kDisable));
    ASSERT_TRUE(LoadSmsSettings(settings, kEnable));
    EXPECT_EQ(settings.receivers.size(), 1);
}

TEST_F(SmsSettingsStoreTest, AMissingKeyChangesNothing)
{
    // Moving XDG_CONFIG_HOME to an empty folder leaves the SMS key missing. Loading then returns
    // false without touching settings, and saving fails as well.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Folder() + QStringLiteral("/elsewhere")));
    SmsSettings settings;
    settings.pin = QStringLiteral("4321");
    EXPECT_FALSE(LoadSmsSettings(settings, kEnable));
    EXPECT_EQ(settings.pin, QStringLiteral("4321"));
    EXPECT_FALSE(SaveSmsPinSettings(true, QStringLiteral("1")));
}

} // namespace
