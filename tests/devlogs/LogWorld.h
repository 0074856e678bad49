/*
 * Builds a world for log collection tests in which everything a test touches lives under one
 * temporary root: the settings store (through XDG_CONFIG_HOME), the program folder and the two log
 * folders. The constructor points the program-folder override and the clock at this world, sets
 * g_nIpMode to 1, makes an empty map document and enables both collections with a wait of 60. The
 * destructor puts the globals back. SteppedClock lets sleeps move time at once, so waits in the
 * code under test cost nothing. The helpers write collection settings, add devices under the
 * document lock, read kept files and system-log entries, and build a device's four pages in the
 * device layout.
 */
#pragma once
// A world for log collection tests: a settings store, a program folder and
// log folders of the test's own, a clock the test moves, a map document
// with the test's devices, and device pages written from the kept layout.
#include "devlogs/LogCollection.h"
#include "engine/AppGlobals.h"
#include "engine/OrbaMap.h"
#include "platform/core/Clock.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Registry.h"
#include "resources/Resources.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace devlogstest {

class SteppedClock : public platform::Clock
{
public:
    // A fixed start, so that the dates the code under test takes from the clock are the same on
    // every run; only sleep moves it.
    QDateTime now{QDate(2026, 3, 5), QTime(7, 8, 9)};
    QDateTime localNow() override { return now; }
    // Follows `now` in milliseconds, so a sleep of 15000 raises the tick count by exactly 15000.
    uint64_t tickCount() override { return uint64_t(now.toMSecsSinceEpoch()); }
    // Returns at once; the time a test sees pass is the sum of the sleeps asked for.
    void sleep(uint32_t milliseconds) override { now = now.addMSecs(milliseconds); }
};

// Pages of one device, in the layouts the devices write.
struct DevicePages
{
    std::string data, extended, events, agent;
};

inline std::string pageLines(const QStringList &lines)
{
    // Each line, the last one included, ends with CR LF; for example {"a", "b"} gives
    // "a\r\nb\r\n".
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toStdString();
}

// The names in `folder`, as one text.
inline std::string filesIn(const QString &folder)
{
    // Hidden and system entries are listed as well, so a leftover dot file shows up. Names are
    // joined by single spaces, and an empty or missing folder gives "".
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).join(u' ').toStdString();
}

inline DevicePages adapterPages(const QStringList &dataRows, const QStringList &eventRows)
{
    DevicePages pages;
    // A title, a header of nine columns and a units line, then the given rows.
    pages.data = pageLines(QStringList{QStringLiteral("UPS Data Log"),
                                       QStringLiteral("Date,Time,Input Voltage PHASE R,Output Voltage PHASE R,Output Load,"
                                                      "Battery Capacity,UPS Temperature,Input Frequency,Battery Runtime"),
                                       QStringLiteral("units")} + dataRows);
    // The extended page holds only its three header lines and no rows.
    pages.extended = pageLines({QStringLiteral("UPS Extended Log"), QStringLiteral("Start Date,Start Time,End Date,End Time"),
                                QStringLiteral(",,,,min,avg,max")});
    pages.events = pageLines(QStringList{QStringLiteral("UPS Events"), QStringLiteral("Date,Time,Description")} + eventRows);
    // The agent page always holds the same single row, whatever the test passes.
    pages.agent = pageLines({QStringLiteral("Agent Events"), QStringLiteral("Date,Time,Description"),
                             QStringLiteral("01/03/2026,06:00:00,Administrator login")});
    return pages;
}

class LogWorld
{
public:
    LogWorld()
    {
        resources::initialize();
        // Set before anything writes settings, so the settings this world stores go under its own
        // root.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
        QDir().mkpath(programFolder());
        QDir().mkpath(adapterFolder());
        QDir().mkpath(atsFolder());
        // systemLogEvents reads system.log from this folder, which ends in a slash.
        platform::overrideProgramFolder(programFolder());
        platform::setClock(&clock);
        // Saved here and put back by the destructor, because g_nIpMode is process-wide.
        m_savedIpMode = g_nIpMode;
        g_nIpMode = 1;
        document = std::make_unique<OrbaMap>();
        // Both collections start enabled, each with its own folder and a wait of 60.
        setSettings(adapterLogCollection(), QStringLiteral("enable"), adapterFolder(), QStringLiteral("60"));
        setSettings(atsLogCollection(), QStringLiteral("enable"), atsFolder(), QStringLiteral("60"));
    }
    ~LogWorld()
    {
        g_nIpMode = m_savedIpMode;
        // Runs in the destructor body, before the clock member is destroyed, so the global never
        // points at a dead clock.
        platform::setClock(nullptr);
        platform::overrideProgramFolder(QString());
        qunsetenv("XDG_CONFIG_HOME");
    }

    QString programFolder() const { return root.path() + QStringLiteral("/bin/"); }
    QString adapterFolder() const { return root.path() + QStringLiteral("/VelmoraLog"); }
    QString atsFolder() const { return root.path() + QStringLiteral("/VelmoraATSLog"); }

    // A log folder other users may write in, as the program's own folder
    // (the default log folder) may be: the root opened to them, a log
    // folder of `mode` in it, set as the collection's.
    QString openLogFolder(const LogCollection &collection, const QString &name, mode_t mode)
    {
        const QString folder = root.path() + u'/' + name;
        // 0711 lets other users pass through the root into the log folder without listing the
        // root.
        EXPECT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0711), 0);
        EXPECT_TRUE(QDir().mkpath(folder));
        // The mode is set after mkpath, because mkpath applies the umask; 01777, for example,
        // gives a folder anyone may write in, with the sticky bit.
        EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
        setSettings(collection, QStringLiteral("enable"), folder, QStringLiteral("60"));
        return folder;
    }

    static void setSettings(const LogCollection &collection, const QString &saveLog, const QString &folder,
                            const QString &waitTime)
    {
        using namespace platform;
        HKEY key = 0;
        // The collection's settingsKey is created if it is missing, and the test stops if it
        // cannot be.
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, collection.settingsKey, &key), ERROR_SUCCESS);
        const auto set = [&](const QString &name, const QString &text) {
            // Values are REG_SZ in UTF-16 with no terminator; their length is counted in bytes, so
            // "60" is stored as 4 bytes.
            RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const BYTE *>(text.utf16()), DWORD(text.size() * 2));
        };
        set(QStringLiteral("SaveLog"), saveLog);
        set(collection.folderValue, folder);
        set(QStringLiteral("WaitTime"), waitTime);
        RegCloseKey(key);
    }

    void addDevice(const QString &address, const QString &model, uint8_t kind = NodeKind::Device,
                   uint8_t status = kStatusNormal)
    {
        Node node;
        node.m_cKind = kind;
        node.m_cStatus = status;
        node.m_strIP = address;
        node.m_product.edit().m_strModel = model;
        // Ids start at 10 and grow with the list, so the first device gets 10 and the second 11.
        node.m_nId = uint32_t(document->m_nodeList.size() + 10);
        // The append is done while g_csDocument is held, the lock taken around the document's node
        // list.
        platform::CAutoCriticalSection lock(&g_csDocument);
        document->m_nodeList.append(node);
    }

    QByteArray kept(const QString &folder, const QString &device, const QString &file) const
    {
        return filebytes::read(folder + u'/' + device + u'/' + file);
    }

    // The system log's entries, without their date and time.
    QStringList systemLogEvents() const
    {
        QFile file(programFolder() + QStringLiteral("system.log"));
        // A missing system log gives an empty list rather than a failure.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        // The file is read as UTF-16 code units; an odd trailing byte is dropped by the halving.
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        QStringList events;
        for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            events << line.section(u',', 2);
        return events;
    }

    QTemporaryDir root;
    SteppedClock clock;
    std::unique_ptr<OrbaMap> document;

private:
    // The g_nIpMode in force before this world; the destructor writes it back.
    int32_t m_savedIpMode = 1;
};

} // namespace devlogstest
