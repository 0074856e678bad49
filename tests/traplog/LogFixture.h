#pragma once
// A program folder of its own and a clock that stands still, so the logs'
// lines can be compared byte for byte.
#include "engine/AppGlobals.h"
#include "platform/core/Clock.h"
#include "platform/core/ProgramFolder.h"
#include "tests/support/FileBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class FixedClock : public platform::Clock
{
public:
    QDateTime now{QDate(2026, 3, 5), QTime(7, 8, 9)};
    QDateTime localNow() override { return now; }
    uint64_t tickCount() override { return 0; }
    void sleep(uint32_t) override {}
};

class LogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        platform::overrideProgramFolder(folder.path());
        platform::setClock(&clock);
        g_strPeriodDate.clear();
        g_strPeriodTime.clear();
    }
    void TearDown() override
    {
        platform::setClock(nullptr);
        platform::overrideProgramFolder(QString());
    }

    QString path(const QString &name) const { return folder.filePath(name); }

    QByteArray bytesOf(const QString &name) const { return filebytes::read(path(name)); }
    void writeBytes(const QString &name, const QByteArray &bytes) const { filebytes::write(path(name), bytes); }

    // The file as the program writes it: byte-order mark, UTF-16LE, CR LF.
    static QByteArray utf16File(const QStringList &lines, bool withMark = true)
    {
        QByteArray out = withMark ? QByteArray("\xFF\xFE", 2) : QByteArray();
        for (const QString &line : lines) {
            const QString text = line + QStringLiteral("\r\n");
            out.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        }
        return out;
    }

    QTemporaryDir folder;
    FixedClock clock;
};
