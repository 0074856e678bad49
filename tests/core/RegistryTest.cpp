/*
 * Tests a registry that keeps keys and typed values in a JSON store file under the XDG config
 * folder. It is reached through Win32-style calls: RegCreateKeyEx, RegOpenKeyEx, RegSetValueEx,
 * RegQueryValueEx and RegCloseKey. The tests also cover the whole-key read RegQueryKeyValues, the
 * RegKey wrapper and the COM-to-device mapping read from the Ports key. The fixture points
 * XDG_CONFIG_HOME at a temporary folder, so each test starts without a store. Checks cover
 * case-insensitive names, creation of parents, file modes and exact value bytes, as well as
 * buffer-size errors, damaged stores, concurrent writers and the serializer round trip.
 */
#include "platform/core/Registry.h"
#include "platform/core/RegistryFile.h"
#include "platform/core/RegKey.h"
#include "platform/core/SerialPorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <optional>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// The product key below HKEY_LOCAL_MACHINE, with backslash separators; tests append subkeys to it.
const QString root = QStringLiteral("SOFTWARE\\Tollary_Velmora");

// Each test has its own store under a fresh XDG_CONFIG_HOME.
struct RegistryTest : testing::Test
{
    // The config folder inside the temporary folder does not exist yet, so the registry itself
    // must create the folders.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    // Creates or opens a key below HKEY_LOCAL_MACHINE; on failure the test is marked failed and 0
    // is returned. The caller closes the handle.
    HKEY create(const QString &path)
    {
        HKEY key = 0;
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, &key), ERROR_SUCCESS);
        return key;
    }

    // The size is in bytes, two per UTF-16 unit, and withNul stores the terminator too: u"60" is 6
    // bytes with it and 4 without.
    static void setString(HKEY key, const QString &name, const std::u16string &text, bool withNul)
    {
        const DWORD size = DWORD((text.size() + (withNul ? 1 : 0)) * 2);
        ASSERT_EQ(RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()), size), ERROR_SUCCESS);
    }

    QTemporaryDir dir;
};

// Returns only the permission bits; if stat fails, info stays zeroed and the result is 0.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

} // namespace

TEST_F(RegistryTest, StorePathFollowsXdgConfigHomeElseHome)
{
    EXPECT_EQ(registryStorePath(), dir.path() + QStringLiteral("/config/Tollary_Velmora/registry.json"));
    // An empty or relative XDG_CONFIG_HOME is ignored in favour of .config under the home folder.
    for (const QByteArray &value : {QByteArray(), QByteArray("relative/path")}) {
        qputenv("XDG_CONFIG_HOME", value);
        EXPECT_EQ(registryStorePath(), QDir::homePath() + QStringLiteral("/.config/Tollary_Velmora/registry.json"));
    }
}

TEST_F(RegistryTest, MissingKeyFailsToOpenUntilCreatedWithItsParents)
{
    HKEY key = 0;
    // With no store yet, opening a key fails rather than creating it.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, root + QStringLiteral("\\LoadMap"), &key), ERROR_FILE_NOT_FOUND);

    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, root + QStringLiteral("\\LoadMap"), &key, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE) << "a closed handle is gone";
    // A write through a closed handle is refused the same way.
    EXPECT_EQ(RegSetValueEx(key, QStringLiteral("x"), REG_DWORD, nullptr, 0), ERROR_INVALID_HANDLE);

    // Every component is given in a different case, yet the same key opens.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("software\\TOLLARY_VELMORA\\loadmap"), &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY) << "key names compare without case";
    RegCloseKey(key);

    HKEY parent = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, root, &parent), ERROR_SUCCESS) << "parents are created too";
    ASSERT_EQ(RegOpenKeyEx(parent, QStringLiteral("LOADMAP"), &key), ERROR_SUCCESS) << "relative to an open key";
    EXPECT_EQ(RegOpenKeyEx(parent, QStringLiteral("SMS"), &key), ERROR_FILE_NOT_FOUND);
    RegCloseKey(parent);

    // The folders the registry creates are private to the user (0700), as is the store file
    // (0600).
    EXPECT_EQ(modeOf(dir.path() + QStringLiteral("/config")), 0700u);
    EXPECT_EQ(modeOf(dir.path() + QStringLiteral("/config/Tollary_Velmora")), 0700u);
    EXPECT_EQ(modeOf(registryStorePath()), 0600u);
}

TEST_F(RegistryTest, ValuesKeepTypeAndExactBytesAndNamesCompareWithoutCase)
{
    const HKEY key = create(root + QStringLiteral("\\LogView"));
    // Stored without a terminator (4 bytes); the path below is stored with one, so 13 units plus 1
    // make 28 bytes.
    setString(key, QStringLiteral("WaitTime"), u"60", false);
    setString(key, QStringLiteral("Log View Path"), u"/opt/velmora/", true);
    const DWORD flag = 0x12345678;
    ASSERT_EQ(RegSetValueEx(key, QStringLiteral("Flag"), REG_DWORD, reinterpret_cast<const BYTE *>(&flag), 4), ERROR_SUCCESS);

    // Each case queries by a name in a different case and expects the type and exactly the bytes
    // written; flag comes back as its four bytes in little-endian order.
    const struct
    {
        QString name;
        DWORD type;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("waittime"), REG_SZ, QByteArray("6\0" "0\0", 4)},
        {QStringLiteral("LOG VIEW PATH"), REG_SZ, QByteArray(reinterpret_cast<const char *>(u"/opt/velmora/"), 28)},
        {QStringLiteral("flag"), REG_DWORD, QByteArray("\x78\x56\x34\x12", 4)},
    };
    for (const auto &c : cases) {
        DWORD type = 0;
        DWORD size = 0;
        // A null data pointer asks only for the type and size.
        ASSERT_EQ(RegQueryValueEx(key, c.name, &type, nullptr, &size), ERROR_SUCCESS) << qPrintable(c.name);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, DWORD(c.bytes.size()));
        // The 0xAA fill shows any byte written beyond the reported size.
        QByteArray buffer(64, '\xAA');
        size = DWORD(buffer.size());
        ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, reinterpret_cast<BYTE *>(buffer.data()), &size), ERROR_SUCCESS);
        EXPECT_EQ(buffer.left(int(size)), c.bytes);
        EXPECT_EQ(buffer.mid(int(size)), QByteArray(64 - int(size), '\xAA')) << "nothing written past the value";
    }

    // A name differing only in case replaces the same value; one unit without a terminator is 2
    // bytes.
    setString(key, QStringLiteral("WAITTIME"), u"5", false);
    DWORD size = 0;
    RegQueryValueEx(key, QStringLiteral("WaitTime"), nullptr, nullptr, &size);
    EXPECT_EQ(size, 2u) << "one value, overwritten";
    EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("Missing"), nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, ValueLargerThanTheBufferIsNotRead)
{
    const HKEY key = create(root + QStringLiteral("\\E-Mail"));
    // 18 units make 36 bytes, more than the 16-byte buffer.
    setString(key, QStringLiteral("RecvList"), u"a@b.c^Subject^5^1^", false);
    char buffer[16];
    std::memset(buffer, 'Z', sizeof buffer);
    DWORD size = sizeof buffer;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueEx(key, QStringLiteral("RecvList"), &type, reinterpret_cast<BYTE *>(buffer), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 36u) << "the size it needs";
    EXPECT_EQ(QByteArray(buffer, 16), QByteArray(16, 'Z'));
    RegCloseKey(key);
}

TEST_F(RegistryTest, DamagedStoreReadsAsEmptyAndIsNeverOverwritten)
{
    const HKEY key = create(root + QStringLiteral("\\LoadMap"));
    RegCloseKey(key);
    // Three damaged stores: text that is not JSON, a wrong format tag, and the right format with a
    // value whose data the parser rejects.
    for (const QByteArray &damage : {QByteArray("{ not json"), QByteArray("{\"format\": \"other\", \"keys\": []}"),
                                    QByteArray("{\"format\": \"Tollary_Velmora registry 1\", \"keys\": "
                                               "[{\"path\": \"A\", \"values\": [{\"name\": \"v\", \"type\": 1, \"data\": \"zz\"}]}]}")}) {
        QFile file(registryStorePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damage);
        file.close();

        // Stderr is captured so the report can be checked for the store file's name.
        testing::internal::CaptureStderr();
        HKEY opened = 0;
        // A damaged store reads as empty, so the key is missing; creating one is refused with
        // ERROR_REGISTRY_CORRUPT instead of replacing the file.
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, root, &opened), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, root, &opened), ERROR_REGISTRY_CORRUPT);
        const std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_NE(reported.find("registry.json"), std::string::npos) << reported;

        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), damage) << "left as it was";
    }
}

TEST_F(RegistryTest, ConcurrentWritersLoseNoValue)
{
    const HKEY key = create(root + QStringLiteral("\\SMS"));
    // Four threads each write ten differently named DWORDs through one handle; every value must
    // read back afterwards, so no writer's update may overwrite another's.
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([key, t] {
            for (DWORD i = 0; i < 10; ++i)
                RegSetValueEx(key, QStringLiteral("v%1_%2").arg(t).arg(i), REG_DWORD, reinterpret_cast<const BYTE *>(&i), 4);
        });
    for (std::thread &writer : writers)
        writer.join();
    for (int t = 0; t < 4; ++t)
        for (DWORD i = 0; i < 10; ++i) {
            // 99 is not among the written values, so a read that leaves the buffer untouched fails
            // the check.
            DWORD value = 99;
            DWORD size = 4;
            ASSERT_EQ(RegQueryValueEx(key, QStringLiteral("v%1_%2").arg(t).arg(i), nullptr,
                                      reinterpret_cast<BYTE *>(&value), &size), ERROR_SUCCESS);
            EXPECT_EQ(value, i);
        }
    RegCloseKey(key);
    EXPECT_EQ(QDir(dir.path() + QStringLiteral("/config/Tollary_Velmora")).entryList(QDir::Files),
              QStringList{QStringLiteral("registry.json")}) << "no temporary file left";
}

TEST_F(RegistryTest, PortsKeyMapsComToADevicePath)
{
    // Value names COMn map port numbers to device paths; the mapping is read whether or not a
    // terminator was stored.
    const HKEY key = create(root + QStringLiteral("\\Ports"));
    setString(key, QStringLiteral("COM3"), u"/dev/pts/7", true);
    setString(key, QStringLiteral("COM4"), u"/dev/ttyUSB0", false);
    RegCloseKey(key);
    EXPECT_EQ(serialPortDevice(3), QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(serialPortDevice(4), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(serialPortDevice(0), QString());
    // An unmapped number may give nothing or a /dev/tty device, depending on the machine.
    const QString unmapped = serialPortDevice(5);
    EXPECT_TRUE(unmapped.isEmpty() || unmapped.startsWith(QStringLiteral("/dev/tty"))) << qPrintable(unmapped);
}

TEST_F(RegistryTest, AKeysValuesComeWholeFromOneRead)
{
    const HKEY ports = create(root + QStringLiteral("\\Ports"));
    setString(ports, QStringLiteral("COM3"), u"/dev/pts/7", true);
    setString(ports, QStringLiteral("com5"), u"/dev/ttyACM0", false);
    // An empty text value is stored for COM6.
    setString(ports, QStringLiteral("COM6"), u"", false);
    RegCloseKey(ports);

    RegistryKey values;
    // Reads every value of the key named by a path in one call into a RegistryKey.
    ASSERT_EQ(RegQueryKeyValues(HKEY_LOCAL_MACHINE, root + QStringLiteral("\\Ports"), &values), ERROR_SUCCESS);
    ASSERT_EQ(values.values.size(), 3u);
    // The value was stored as "com5", so findValue matches names without case.
    EXPECT_EQ(RegValueText(values.findValue(QStringLiteral("COM5")), 100), QStringLiteral("/dev/ttyACM0"));
    EXPECT_EQ(RegValueText(values.findValue(QStringLiteral("COM3")), 100), QStringLiteral("/dev/pts/7"));
    // "/dev/pts/7" with its terminator is 22 bytes, far above a limit of 4.
    EXPECT_EQ(RegValueText(values.findValue(QStringLiteral("COM3")), 4), std::nullopt) << "larger than allowed";
    EXPECT_EQ(RegValueText(values.findValue(QStringLiteral("COM4")), 100), std::nullopt);
    EXPECT_EQ(RegQueryKeyValues(HKEY_LOCAL_MACHINE, root + QStringLiteral("\\Nowhere"), &values), ERROR_FILE_NOT_FOUND);
    // SOFTWARE exists only as a parent, so the read succeeds with no values.
    ASSERT_EQ(RegQueryKeyValues(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE"), &values), ERROR_SUCCESS);
    EXPECT_TRUE(values.values.empty());

    // One pass over the COM numbers reads the mapping as the single reads do.
    SerialPortDevices pass;
    EXPECT_EQ(pass.device(3), QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(pass.device(5), QStringLiteral("/dev/ttyACM0"));
    EXPECT_EQ(pass.device(6), QString()) << "an empty text hides the port";
    EXPECT_EQ(serialPortDevice(5), QStringLiteral("/dev/ttyACM0"));
    EXPECT_EQ(serialPortDevice(6), QString());
}

TEST(RegistryFile, EveryValueComesBackByteForByte)
{
    // Gives the raw UTF-16 bytes of a text, two per unit.
    const auto utf16 = [](std::u16string_view text) {
        return QByteArray(reinterpret_cast<const char *>(text.data()), qsizetype(text.size() * 2));
    };
    RegistryData data;
    // The values cover what a text encoding could alter: a trailing terminator, empty data, an odd
    // byte count, an inner nul, a lone surrogate and an unknown type. Each must come back
    // unchanged.
    data.keys.push_back({QStringLiteral("SOFTWARE\\Tollary_Velmora\\E-Mail"),
                         {{QStringLiteral("plain"), REG_SZ, utf16(u"enable")},
                          {QStringLiteral("with nul"), REG_SZ, utf16(std::u16string_view(u"c:\\VelmoraLog\0", 14))},
                          {QStringLiteral("empty"), REG_SZ, QByteArray()},
                          {QStringLiteral("odd size"), REG_SZ, QByteArray("abc")},
                          {QStringLiteral("inner nul"), REG_SZ, utf16(std::u16string_view(u"a\0b", 3))},
                          {QStringLiteral("lone surrogate"), REG_SZ, utf16(std::u16string_view(u"\xD800x", 2))},
                          {QStringLiteral("dword"), REG_DWORD, QByteArray("\x01\x00\x00\x80", 4)},
                          {QStringLiteral("other type"), 0x7FFFFFFF, QByteArray("\0\xFF", 2)}}});
    QString problem;
    // problem receives the parser's message if the parse fails.
    const std::optional<RegistryData> back = parseRegistry(serializeRegistry(data), &problem);
    ASSERT_TRUE(back) << qPrintable(problem);
    ASSERT_EQ(back->keys.size(), 1u);
    EXPECT_EQ(back->keys[0].path, data.keys[0].path);
    ASSERT_EQ(back->keys[0].values.size(), data.keys[0].values.size());
    for (size_t i = 0; i < data.keys[0].values.size(); ++i) {
        const RegistryValue &a = data.keys[0].values[i];
        const RegistryValue &b = back->keys[0].values[i];
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.type, a.type) << qPrintable(a.name);
        EXPECT_EQ(b.data, a.data) << qPrintable(a.name);
    }
}

TEST_F(RegistryTest, APortMappingCanBeWrittenByHand)
{
    // Nothing else creates the folder here; the hand-written file gives a string value as "text"
    // instead of encoded data.
    QDir().mkpath(dir.path() + QStringLiteral("/config/Tollary_Velmora"));
    QFile file(registryStorePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "Tollary_Velmora registry 1", "keys": [
        {"path": "SOFTWARE", "values": []},
        {"path": "SOFTWARE\\Tollary_Velmora", "values": []},
        {"path": "SOFTWARE\\Tollary_Velmora\\Ports", "values": [{"name": "COM3", "type": 1, "text": "/dev/ttyUSB1"}]}]})");
    file.close();
    EXPECT_EQ(serialPortDevice(3), QStringLiteral("/dev/ttyUSB1"));
}

TEST_F(RegistryTest, AHandWrittenKeyBringsItsParents)
{
    QDir().mkpath(dir.path() + QStringLiteral("/config/Tollary_Velmora"));
    QFile file(registryStorePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only the deepest key is listed, with a trailing backslash, and its texts are marked to carry
    // a terminator.
    file.write(R"({"format": "Tollary_Velmora registry 1", "keys": [
        {"path": "SOFTWARE\\Tollary_Velmora\\LoadMap\\", "values": [
            {"name": "EnableAutoLoad", "type": 1, "text": "enable", "nul": true},
            {"name": "MapFilePath", "type": 1, "text": "/maps/site.mapv4", "nul": true}]}]})");
    file.close();

    // What the console does at start: the product key, then LoadMap below it.
    HKEY product = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, root, &product), ERROR_SUCCESS);
    HKEY loadMap = 0;
    ASSERT_EQ(RegOpenKeyEx(product, QStringLiteral("LoadMap"), &loadMap), ERROR_SUCCESS);
    // The zeroed 64-unit buffer lets fromUtf16 stop at the stored terminator.
    char16_t text[64] = {};
    DWORD size = sizeof text;
    ASSERT_EQ(RegQueryValueEx(loadMap, QStringLiteral("MapFilePath"), nullptr, reinterpret_cast<BYTE *>(text), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(QString::fromUtf16(text), QStringLiteral("/maps/site.mapv4"));
    RegCloseKey(loadMap);

    HKEY key = 0;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("software"), &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // Only the real parents appear: a name that is merely a prefix of a component, a sibling and
    // an unlisted child stay absent.
    for (const char *absent : {"SOFTWARE\\Tollary", "SOFTWARE\\Other", "SOFTWARE\\Tollary_Velmora\\LoadMap\\Old"})
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QString::fromLatin1(absent), &key), ERROR_FILE_NOT_FOUND) << absent;
    EXPECT_EQ(RegQueryValueEx(product, QStringLiteral("MapFilePath"), nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND)
        << "a parent has no values of its own";

    // The parent exists already; a value written to it keeps the hand-written key.
    DWORD disposition = 0;
    // The parent brought in by the hand-written key is reported as existing, not new.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, root, &key, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    const DWORD one = 1;
    EXPECT_EQ(RegSetValueEx(product, QStringLiteral("Language"), REG_DWORD, reinterpret_cast<const BYTE *>(&one), 4),
              ERROR_SUCCESS);
    size = 0;
    EXPECT_EQ(RegQueryValueEx(product, QStringLiteral("Language"), nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    ASSERT_EQ(RegOpenKeyEx(product, QStringLiteral("LoadMap"), &loadMap), ERROR_SUCCESS);
    size = 0;
    EXPECT_EQ(RegQueryValueEx(loadMap, QStringLiteral("EnableAutoLoad"), nullptr, nullptr, &size), ERROR_SUCCESS);
    // "enable" is 6 units plus the terminator, 14 bytes, so the hand-written value survived the
    // write to its parent.
    EXPECT_EQ(size, 14u);
    RegCloseKey(loadMap);
    RegCloseKey(key);
    RegCloseKey(product);
}

TEST_F(RegistryTest, KeyReadsTextWithinItsLimitAndCutAtTheTerminator)
{
    const HKEY key = create(root + QStringLiteral("\\LogView"));
    setString(key, QStringLiteral("Plain"), u"enable", false);
    setString(key, QStringLiteral("WithNul"), u"60", true);
    // 11 units with a nul after "c:\Log"; ReadText keeps only the text before it.
    setString(key, QStringLiteral("Embedded"), std::u16string(u"c:\\Log\0rest", 11), false);
    // Ten units are 20 bytes; the case with limit 20 reads them, and the case with limit 19 gets
    // nothing.
    setString(key, QStringLiteral("Long"), std::u16string(10, u'x'), false);
    const DWORD flag = 1;
    // A DWORD value is not text, so ReadText gives nothing for it.
    ASSERT_EQ(RegSetValueEx(key, QStringLiteral("Flag"), REG_DWORD, reinterpret_cast<const BYTE *>(&flag), 4), ERROR_SUCCESS);
    RegCloseKey(key);

    const RegKey read(root + QStringLiteral("\\LogView"));
    ASSERT_TRUE(read.IsOpen());
    const struct
    {
        const char *name;
        qsizetype limit;
        std::optional<QString> expected;
    } cases[] = {
        {"Plain", 260, QStringLiteral("enable")},
        {"WithNul", 260, QStringLiteral("60")},
        {"Embedded", 260, QStringLiteral("c:\\Log")},
        {"Long", 20, QString(10, u'x')},
        {"Long", 19, std::nullopt},
        {"Flag", 260, std::nullopt},
        {"Missing", 260, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(read.ReadText(QString::fromLatin1(c.name), c.limit), c.expected) << c.name << " " << c.limit;
}

TEST_F(RegistryTest, KeyThatDidNotOpenReadsNothingAndRefusesWrites)
{
    // Without Mode::Create a missing key stays closed: reads give nothing and writes fail.
    RegKey missing(root + QStringLiteral("\\Missing"));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.ReadText(QStringLiteral("SaveLog"), 260), std::nullopt);
    EXPECT_FALSE(missing.WriteText(QStringLiteral("SaveLog"), QStringLiteral("enable")));

    RegKey made(root + QStringLiteral("\\Missing"), HKEY_LOCAL_MACHINE, RegKey::Mode::Create);
    ASSERT_TRUE(made.IsOpen());
    // The true argument stores the terminator, so "c:\x" takes 4 units plus 1, which is 10 bytes.
    ASSERT_TRUE(made.WriteText(QStringLiteral("Path"), QStringLiteral("c:\\x"), true));
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueEx(made.Handle(), QStringLiteral("Path"), nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, DWORD(5 * 2));
    // The temporary RegKey for root lives until the end of the full expression, so its handle
    // stays open while the child key opens relative to it and is read.
    EXPECT_EQ(RegKey(QStringLiteral("Missing"), RegKey(root).Handle()).ReadText(QStringLiteral("Path"), 260),
              QStringLiteral("c:\\x"));
}
