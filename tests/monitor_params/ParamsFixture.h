#pragma once
// A configuration file made by a first run, its document, and a page that
// records what a threshold dialog tells it.
#include "CfgGolden.h"
#include "monitor/core/CfgDocument.h"
#include "monitor/params/ThresholdRows.h"
#include "platform/core/MessageTarget.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace paramstest {

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A stored column as the file's layout gives it.
inline QByteArray columnBytes(const cfgtest::ColumnRow &row)
{
    cfgtest::Bytes out;
    cfgtest::AppendColumn(out, row);
    return out.bytes();
}

// The default column `type` of `set`.
inline cfgtest::ColumnRow defaultRow(int set, int type)
{
    for (const cfgtest::ColumnRow &row : cfgtest::DefaultRows(set)) {
        if (row.type == type)
            return row;
    }
    ADD_FAILURE() << "no default column " << type;
    return {};
}

// Stands in for a kind's page: keeps every WM_USER+5, and what the file
// held while it was handled.
class RecordingPage : public platform::MessageTarget
{
public:
    explicit RecordingPage(QString cfgPath) : m_cfgPath(std::move(cfgPath)) { CreateHandle(); }
    ~RecordingPage() override { DestroyHandle(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COLUMN_SETTINGS) {
            ++applied;
            record = reinterpret_cast<const void *>(wParam);
            lastLParam = lParam;
            fileWhileHandled = readFile(m_cfgPath);
            if (onApplied)
                onApplied(record);
        }
        return 0;
    }

    int applied = 0;
    const void *record = nullptr;
    LPARAM lastLParam = -1;
    QByteArray fileWhileHandled;
    std::function<void(const void *)> onApplied;

private:
    QString m_cfgPath;
};

class ParamsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QCoreApplication::setApplicationName(QStringLiteral("Quorlane"));
        cfgPath = dir.path() + QStringLiteral("/Quorlane.cfg");
        ASSERT_TRUE(doc.CreateDefaultConfigFile(dir.path() + u'/', QStringLiteral("Quorlane.cfg")));
        ASSERT_EQ(readFile(cfgPath), cfgtest::DefaultFile());
    }
    void TearDown() override { QCoreApplication::setApplicationName(QString()); }

    // Changes the alarm fields of a column of the document (not the file).
    void setLevels(int set, int type, int32_t above, double aboveCritical, double aboveWarning, int32_t below = 0,
                   double belowCritical = 0, double belowWarning = 0)
    {
        CColumnData *column = doc.GetColumn(type, unsigned(set));
        ASSERT_TRUE(column);
        column->m_bAboveAlarm = above;
        column->m_dAboveCritical = aboveCritical;
        column->m_dAboveWarning = aboveWarning;
        column->m_bBelowAlarm = below;
        column->m_dBelowCritical = belowCritical;
        column->m_dBelowWarning = belowWarning;
        ASSERT_EQ(doc.UpdateColumn(*column, unsigned(set)), 1);
    }
    void removeColumn(int set, int type)
    {
        QList<CColumnData> columns = doc.m_arrColSets[set];
        columns.removeIf([type](const CColumnData &c) { return c.m_iColType == type; });
        switch (set) {
        case COLSET_ORBA: doc.SetOrbaColumns(columns); break;
        case COLSET_TERVALON: doc.SetTervalonColumns(columns); break;
        case COLSET_FENN: doc.SetFennColumns(columns); break;
        case COLSET_ATS: doc.SetAtsColumns(columns); break;
        default: FAIL();
        }
    }

    QTemporaryDir dir;
    QString cfgPath;
    CCfgDocument doc {&cfgtest::EnglishText};
};

} // namespace paramstest
