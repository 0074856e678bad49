/*
 * Sets up each trap-history test with a temporary folder standing in for the program folder, a
 * cleared period, the node map and a Frame registered as the main window, and SetUp's globals are
 * reset again in TearDown. Tests write log lines through event(), append and startPeriod, which
 * use the program's log writer, or through appendRaw and appendRawBytes, which edit the file's
 * bytes directly. rows() reads a dialog list back as text after waitLoaded has waited for its
 * loader. The Frame puts both kinds of notice it receives into one ordered list, seen, so a test
 * can check their order together.
 */
#pragma once
// A program folder of its own with a trap log written by the program's own
// writer (and lines written by hand), a map with one group and two devices,
// and a main frame that derives statuses and notes what it was sent.
#include "console/TrapDlg.h"
#include "engine/AppGlobals.h"
#include "engine/OrbaMap.h"
#include "engine/TrapLog.h"
#include "platform/core/ProgramFolder.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/ListCtrl.h"
#include "tests/harness/EventWait.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MapNodes.h"
#include "tests/support/TrapRoadFrame.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace traphistory {

class Frame : public TrapRoadFrame
{
public:
    using TrapRoadFrame::TrapRoadFrame;
    // WM_TRAP_ACKNOWLEDGED is answered here with 0 and never reaches TrapRoadFrame; every other
    // message goes on to the base class.
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == WM_TRAP_ACKNOWLEDGED) {
            // TakePayload hands the TrapSet carried in wParam to a unique_ptr that frees it when
            // the branch ends; a null payload adds nothing to seen.
            if (const std::unique_ptr<TrapSet> trap = platform::TakePayload<TrapSet>(w))
                seen << QStringLiteral("36 ") + trap->m_strMessage;
            return 0;
        }
        return TrapRoadFrame::WindowProc(message, w, l);
    }
    // Acknowledged messages get the prefix "36 " and status addresses get "34 ", in the order they
    // arrive, so one comparison checks both kinds and their order.
    QStringList seen;

protected:
    void deviceStatusArrived(const QString &address) override { seen << QStringLiteral("34 ") + address; }
};

// Answers the save-file dialog with a path of the test's choice.
class ChosenFile : public framework::CommonDialogService
{
public:
    // Installs itself as the process-wide dialog service for its lifetime, and the destructor sets
    // the service to null rather than restoring any earlier one.
    ChosenFile() { framework::setCommonDialogService(this); }
    ~ChosenFile() override { framework::setCommonDialogService(nullptr); }
    QString chooseFile(const framework::FileRequest &request, framework::CWnd *) override
    {
        // Each request is kept in order, so a test can check what the dialog asked for; the same
        // path is returned each time.
        requests.append(request);
        return path;
    }
    // Colour picking always reports a cancel.
    bool chooseColor(COLORREF, COLORREF &, framework::CWnd *) override { return false; }
    QString path;
    QList<framework::FileRequest> requests;
};

// Source, trap type and event kind are fixed, so tests vary only the date, time, device, message,
// severity and code, and the code defaults to 7.
inline TrapSet event(const QString &date, const QString &time, const QString &name, const QString &address,
                     const QString &message, uint8_t severity, int32_t code = 7)
{
    TrapSet r;
    r.m_strDate = date;
    r.m_strTime = time;
    r.m_strName = name;
    r.m_strIP = address;
    r.m_strMessage = message;
    r.m_cSeverity = severity;
    r.m_nSource = 2;
    r.m_cTrapType = 6;
    r.m_cEventKind = 3;
    r.m_nEventCode = code;
    return r;
}

// Pumps events until the dialog has read the whole log.
inline bool waitLoaded(const TrapDlg &dialog)
{
    // Returns false after 60 seconds, so a test can assert on it instead of hanging.
    return harness::pumpUntil([&] { return !dialog.IsLoading(); }, std::chrono::seconds(60));
}

inline QStringList rows(dialogdriver::DialogDriver &d, int id)
{
    // The control at id is taken to be a CListCtrl without a check; each row's cells are joined
    // with '|', so cells A, B, C become "A|B|C".
    auto *list = static_cast<CListCtrl *>(d.control(id));
    QStringList out;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list->GetColumnCount(); ++column)
            cells << list->GetItemText(row, column);
        out << cells.join(u'|');
    }
    return out;
}

class TrapHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here means gtest does not run the test body.
        ASSERT_TRUE(folder.isValid());
        platform::overrideProgramFolder(folder.path());
        // Clearing the period date and time keeps one test's period from leaking into the next;
        // startPeriod sets them again.
        g_strPeriodDate.clear();
        g_strPeriodTime.clear();
        {
            platform::CAutoCriticalSection lock(&g_csDocument);
            // Group 10 at level 1 holds devices 11 and 12 at level 2, one with an IPv4 and one
            // with an IPv6 address, and the list is set under the document lock.
            doc.m_nodeList = {mapnodes::treeNode(NodeKind::Group, 10, 0, 1, "Room"),
                              mapnodes::treeNode(NodeKind::Device, 11, 10, 2, "UPS-4", "127.0.0.2"),
                              mapnodes::treeNode(NodeKind::Device, 12, 10, 2, "UPS-6", "fd00::2")};
        }
        frame = std::make_unique<Frame>(doc);
        g_hMainFrame = frame->GetSafeHwnd();
    }
    void TearDown() override
    {
        // The handle is zeroed before the frame is destroyed, so the global never names a
        // destroyed window.
        g_hMainFrame = 0;
        frame.reset();
        g_strPeriodDate.clear();
        g_strPeriodTime.clear();
        platform::overrideProgramFolder(QString());
    }

    QString logPath() const { return folder.filePath(QStringLiteral("kttrap.log")); }
    QByteArray logBytes() const { return filebytes::read(logPath()); }

    void append(const TrapSet &record) { AppendTrapLog(&record); }
    void startPeriod(const QString &date, const QString &time)
    {
        g_strPeriodDate = date;
        g_strPeriodTime = time;
        // The globals are set before the start-up record is written, so the log and the globals
        // name the same period.
        const TrapSet record = MakeStartUpRecord(date, time);
        AppendTrapLog(&record);
    }
    // A line as someone else wrote it: `text` as UTF-16LE bytes, line end included when wanted.
    void appendRaw(const QString &text)
    {
        // A missing or empty log gets the UTF-16LE byte-order mark first; each UTF-16 unit then
        // adds two bytes, so "ab" adds 61 00 62 00.
        QByteArray bytes = logBytes();
        if (bytes.isEmpty())
            bytes = QByteArray("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        filebytes::write(logPath(), bytes);
    }
    void appendRawBytes(const QByteArray &raw)
    {
        // Bytes are added exactly as given, with no byte-order mark even when the log is empty.
        filebytes::write(logPath(), logBytes() + raw);
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir folder;
    OrbaMap doc;
    std::unique_ptr<Frame> frame;
};

} // namespace traphistory
