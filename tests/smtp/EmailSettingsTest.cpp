// The e-mail settings in the registry's own format, and the receiver
// templates the editors build.
#include "notify/EmailSettingsStore.h"
#include "notify/ReceiverTemplate.h"
#include "platform/core/Registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The registry key the store reads and writes. The fixture creates it before each test.
const QString kKey = QStringLiteral("SOFTWARE\\Tollary_Velmora\\E-Mail");
// The words stored for a receiver's enabled state. Parsing compares against the enable word
// exactly.
const QString kEnable = QStringLiteral("Enable");
const QString kDisable = QStringLiteral("Disable");

// Builds a receiver from Latin-1 texts. The minimum severity is a uint8_t and the enabled flag an
// int.
RecvAccountSet receiver(const char *address, uint8_t minimum, const char *subject, int enabled)
{
    RecvAccountSet r;
    r.m_strAddress = QString::fromLatin1(address);
    r.m_cMinSeverity = minimum;
    r.m_strSubject = QString::fromLatin1(subject);
    r.m_nEnabled = enabled;
    return r;
}

// Flattens receivers into "address|minimum|subject|enabled" strings, so two lists compare with one
// EXPECT_EQ and a failure prints readably.
QStringList described(const std::vector<RecvAccountSet> &list)
{
    QStringList out;
    for (const RecvAccountSet &r : list)
        out << QStringLiteral("%1|%2|%3|%4").arg(r.m_strAddress).arg(r.m_cMinSeverity).arg(r.m_strSubject).arg(r.m_nEnabled);
    return out;
}

TEST(MailRecvList, WrittenInTheRegistrysFormat)
{
    // Each receiver is written as address^minimum^subject^word^, with an empty field written as a
    // single space. A list with no receivers is two spaces.
    EXPECT_EQ(FormatMailRecvList({}, kEnable, kDisable), QStringLiteral("  "));
    // In the following case, "^" is stripped from address and subject, and a minimum of 7 is
    // written as 3.
    EXPECT_EQ(FormatMailRecvList({receiver("ops@example.com", 4, "UPS-DN-SE-", 1), receiver("", 5, "", 0)}, kEnable,
                                 kDisable),
              QStringLiteral("ops@example.com^4^UPS-DN-SE-^Enable^ ^5^ ^Disable^"));
    // A "^" in a field would shift every later field.
    EXPECT_EQ(FormatMailRecvList({receiver("o^ps@example.com", 7, "U^PS-", 1)}, kEnable, kDisable),
              QStringLiteral("ops@example.com^3^UPS-^Enable^"));
}

TEST(MailRecvList, ReadAsThePartSays)
{
    // The value is split at "^" and read four pieces at a time: address, minimum digit, subject
    // and enable word.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"  ", {}},
        {"ops@example.com^4^UPS-DN-SE-^Enable^boss@example.com^5^-EM-^Disable^",
         {"ops@example.com|4|UPS-DN-SE-|1", "boss@example.com|5|-EM-|0"}},
        // Empty pieces are skipped; an incomplete group ends the list.
        {"a@b.c^^3^-^Enable^^d@e.f^4^", {"a@b.c|3|-|1"}},
        // The enable word is compared exactly; a bad digit reads as 3.
        {"a@b.c^x^-^enable^", {"a@b.c|3|-|0"}},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(described(ParseMailRecvList(value, kEnable)), expected) << qPrintable(value);
    // Each copy is 17 units, so 60 copies make 1020 units, or 2040 bytes in UTF-16. That is beyond
    // the 1440-byte limit, and the parser returns no receivers at all rather than the first few.
    const QString tooLong = QStringLiteral("a@b.c^4^-^Enable^").repeated(60);
    EXPECT_GT(tooLong.size() * 2, 1440);
    EXPECT_TRUE(ParseMailRecvList(tooLong, kEnable).empty()) << "over 1,440 bytes is not read";
}

class EmailSettingsStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // XDG_CONFIG_HOME is set to the fresh temporary directory before RegCreateKeyEx, so the
        // key is created with that setting in force. TearDown unsets it.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
        HKEY key = 0;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, &key), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    // Reads one value's raw bytes into a 4096-byte buffer. RegQueryValueEx replaces size with the
    // stored length, so data.left(size) holds exactly what was written, with a terminator only if
    // one was stored.
    static QByteArray bytes(const QString &name)
    {
        HKEY key = 0;
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, &key), ERROR_SUCCESS);
        QByteArray data(4096, '\0');
        DWORD size = DWORD(data.size());
        DWORD type = 0;
        EXPECT_EQ(RegQueryValueEx(key, name, &type, reinterpret_cast<BYTE *>(data.data()), &size), ERROR_SUCCESS);
        EXPECT_EQ(type, REG_SZ);
        RegCloseKey(key);
        return data.left(qsizetype(size));
    }

    QTemporaryDir m_dir;
};

TEST_F(EmailSettingsStoreTest, SettingsRoundTripWithoutTerminatingNul)
{
    EmailSettings s;
    s.authentication = true;
    s.user = QStringLiteral("velmora");
    s.password = QStringLiteral("mail-pass-1");
    s.server = QStringLiteral("mail.example.com");
    s.senderName = QStringLiteral("Velmora Alarm");
    s.senderAddress = QStringLiteral("alarm@velmora.test");
    s.port = QStringLiteral("465");
    ASSERT_TRUE(SaveEmailSettings(s));
    s.receivers = {receiver("ops@example.com", 4, "UPS-DN-SE-", 1), receiver("boss@example.com", 5, "-EM-", 0)};
    ASSERT_TRUE(SaveMailRecvList(s.receivers, kEnable, kDisable));
    // 12 bytes is six UTF-16 units, and "465" takes exactly 6 bytes, so strings are stored without
    // a trailing NUL.
    EXPECT_EQ(bytes(QStringLiteral("Authentication")).size(), 12);
    EXPECT_EQ(bytes(QStringLiteral("SMTP port")), QByteArray("4\0" "6\0" "5\0", 6));

    EmailSettings read;
    ASSERT_TRUE(LoadEmailSettings(read, kEnable));
    EXPECT_TRUE(read.authentication);
    EXPECT_EQ(read.user, s.user);
    EXPECT_EQ(read.password, s.password);
    EXPECT_EQ(read.server, s.server);
    EXPECT_EQ(read.senderName, s.senderName);
    EXPECT_EQ(read.senderAddress, s.senderAddress);
    EXPECT_EQ(read.port, s.port);
    EXPECT_EQ(described(read.receivers), described(s.receivers));
    // While authentication is on, the NTLM login reads the same stored password.
    EXPECT_EQ(ReadNtlmLogin()->password, s.password);

    s.authentication = false;
    ASSERT_TRUE(SaveEmailSettings(s));
    // 14 bytes after switching authentication off: seven UTF-16 units, again with no terminator.
    EXPECT_EQ(bytes(QStringLiteral("Authentication")).size(), 14);
    ASSERT_TRUE(LoadEmailSettings(read, kEnable));
    EXPECT_FALSE(read.authentication);
    EXPECT_TRUE(ReadNtlmLogin()->user.isEmpty()) << "no login unless authentication is on";
}

TEST_F(EmailSettingsStoreTest, OverLongValuesAreNotRead)
{
    EmailSettings s;
    s.server = QStringLiteral("kept.example.com");
    s.user = QString(360, u'u');  // 720 bytes: no room for the terminator
    // 359 units are 718 bytes, which leaves two bytes for a terminator within 720, so this value
    // is read back in full.
    s.senderName = QString(359, u'n');
    ASSERT_TRUE(SaveEmailSettings(s));
    EmailSettings read;
    read.user = QStringLiteral("before");
    ASSERT_TRUE(LoadEmailSettings(read, kEnable));
    // A value too long to read leaves the field as it was, not emptied.
    EXPECT_EQ(read.user, QStringLiteral("before"));
    EXPECT_EQ(read.senderName.size(), 359);
    // 60 receivers format to the same 2040 bytes that parsing refuses, so the save returns false.
    EXPECT_FALSE(SaveMailRecvList(std::vector<RecvAccountSet>(60, receiver("a@b.c", 4, "-", 1)), kEnable, kDisable))
        << "a list the reader would refuse is not written";
}

TEST(ReceiverTemplate, BuiltAndReadBack)
{
    // Parsing takes the text before the first "-" as the prefix and sets one flag per tag found.
    TemplateChoice c = ParseTemplate(QStringLiteral("Alarm-DA-EM-SE-"));
    EXPECT_TRUE(c.prefixOn);
    EXPECT_EQ(c.prefix, QStringLiteral("Alarm"));
    EXPECT_TRUE(c.da && c.em && c.se && !c.ti && !c.dn && !c.ip);
    EXPECT_EQ(BuildSmsTemplate(c), QStringLiteral("Alarm-DA-EM-SE-"));
    // The mail template drops DA even when it is chosen, while the SMS template keeps it.
    EXPECT_EQ(BuildMailTemplate(c), QStringLiteral("Alarm-EM-SE-"));
    // With nothing chosen, the SMS template is a single "-".
    EXPECT_EQ(BuildSmsTemplate({}), QStringLiteral("-"));
    // "^" and "-" are removed from the prefix: "^" separates fields in the stored list, and "-"
    // marks tags.
    c.prefix = QStringLiteral("A^l-arm");
    EXPECT_EQ(BuildSmsTemplate(c), QStringLiteral("Alarm-DA-EM-SE-"));
    EXPECT_FALSE(ParseTemplate(QStringLiteral("-TI-")).prefixOn);

    // A template of only "-" gives an empty subject. Otherwise the prefix and each chosen field
    // are joined by "-". The device name "Velmora" and message "Velmora Test." are fixed, not
    // taken from the arguments.
    EXPECT_EQ(TestMailSubject(QStringLiteral("-"), "10.0.0.5", "Normal"), QString());
    EXPECT_EQ(TestMailSubject(QStringLiteral("UPS-DN-IP-EM-SE-"), "10.0.0.5", "Normal"),
              QStringLiteral("UPS-Velmora-10.0.0.5-Velmora Test.-Normal"));
}

} // namespace
