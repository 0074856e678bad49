#pragma once
// A folder with a downloaded page and a kept file, for the merge tests.
// Pages are written as a device would (any line ends); kept files are
// compared byte for byte with text written from the kept layout.
#include "devlogs/LogCsvMerge.h"
#include "resources/Resources.h"
#include "tests/harness/TempDir.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace devlogstest {

// Lines joined with CR LF, each ended by one.
inline std::string crlf(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\r\n";
    return text;
}

class MergeFixture : public testing::Test
{
protected:
    void SetUp() override { resources::initialize(); }

    // Writes `page` as the downloaded page of `kind` ("LogData", ...) and merges it.
    LogMergeResult merge(LogVariant variant, const std::string &kind, const std::string &page)
    {
        const std::string downloaded = dir.write("_tempPage" + kind + ".csv", page);
        return MergeLogCsv(variant, QString::fromStdString(downloaded), kept());
    }
    QString kept() const { return QString::fromStdString(dir.file("Page.csv")); }
    std::string keptBytes() const { return harness::readFile(dir.file("Page.csv")); }
    void setKept(const std::string &bytes) { dir.write("Page.csv", bytes); }

    harness::TempDir dir;
};

} // namespace devlogstest
