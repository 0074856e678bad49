#pragma once
// The whole console with the main window's seams answered by the test: the
// file and colour dialogs, the shell, the message boxes and the clock's
// time of day; and the registry read and written as the console does.
#include "ConsoleFrameFixture.h"
#include "console/MainFrameWnd.h"
#include "engine/LangString.h"
#include "platform/core/Clock.h"
#include "platform/core/Registry.h"
#include "platform/core/ShellService.h"
#include "platform/framework/CommonDialogs.h"
#include "tests/support/DialogDriver.h"

#include <QStringList>
#include <optional>

namespace mainframe {

// Answers the file dialogs with queued paths (empty: cancelled).
class ScriptedFileDialogs final : public framework::CommonDialogService
{
public:
    ScriptedFileDialogs() { framework::setCommonDialogService(this); }
    ~ScriptedFileDialogs() override { framework::setCommonDialogService(nullptr); }

    QString chooseFile(const framework::FileRequest &request, framework::CWnd *) override
    {
        requests.append(request);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    bool chooseColor(COLORREF, COLORREF &chosen, framework::CWnd *) override
    {
        chosen = color;
        return true;
    }

    QStringList answers;
    QList<framework::FileRequest> requests;
    COLORREF color = 0x00FF8000;
};

class RecordingShell final : public platform::ShellService
{
public:
    RecordingShell() { platform::setShellService(this); }
    ~RecordingShell() override { platform::setShellService(nullptr); }
    bool open(const QString &target) override
    {
        opened.append(target);
        return true;
    }
    QStringList opened;
};

// The real clock, but the time of day is fixed.
class TimeOfDayClock final : public platform::Clock
{
public:
    explicit TimeOfDayClock(QTime time) : m_real(platform::clock()), m_time(time) { platform::setClock(this); }
    ~TimeOfDayClock() override { platform::setClock(nullptr); }
    QDateTime localNow() override { return QDateTime(m_real.localNow().date(), m_time); }
    uint64_t tickCount() override { return m_real.tickCount(); }
    void sleep(uint32_t ms) override { m_real.sleep(ms); }

private:
    platform::Clock &m_real;
    QTime m_time;
};

const QString kRoot = QStringLiteral("SOFTWARE\\Tollary_Velmora\\");

// A value as stored: its type and bytes; nothing when it is not there.
struct Stored
{
    DWORD type = 0;
    QByteArray bytes;
    QString text() const
    {
        QString s = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
        return s.left(s.indexOf(QChar(u'\0')));
    }
};

inline std::optional<Stored> readValue(const QString &key, const QString &name)
{
    platform::HKEY handle = 0;
    if (platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, kRoot + key, &handle) != platform::ERROR_SUCCESS)
        return std::nullopt;
    Stored stored;
    DWORD size = 0;
    std::optional<Stored> result;
    if (platform::RegQueryValueEx(handle, name, &stored.type, nullptr, &size) == platform::ERROR_SUCCESS) {
        stored.bytes.resize(size);
        platform::RegQueryValueEx(handle, name, &stored.type, reinterpret_cast<BYTE *>(stored.bytes.data()), &size);
        result = stored;
    }
    platform::RegCloseKey(handle);
    return result;
}

inline void writeValue(const QString &key, const QString &name, DWORD type, const QByteArray &bytes)
{
    platform::HKEY handle = 0;
    ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, kRoot + key, &handle), platform::ERROR_SUCCESS);
    platform::RegSetValueEx(handle, name, type, reinterpret_cast<const BYTE *>(bytes.constData()), DWORD(bytes.size()));
    platform::RegCloseKey(handle);
}

inline QByteArray utf16(const QString &text, bool withNul)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), (text.size() + (withNul ? 1 : 0)) * 2);
}

} // namespace mainframe

class MainFrame : public ConsoleFrame
{
protected:
    void TearDown() override
    {
        // The program-wide values this test may have changed.
        g_nIpMode = 1;
        g_bAutoLoadMap = 0;
        LoadLanguageLibrary(QString::fromStdString(m_folder.file("no-such-folder/")));
        ConsoleFrame::TearDown();
    }

    CMainFrameWnd *frame() const { return static_cast<CMainFrameWnd *>(m_frame); }
    QString inFolder(const QString &name) const { return QString::fromStdString(m_folder.file(name.toStdString())); }

    // Runs a menu command as the menu does: the frame receives WM_COMMAND.
    void command(UINT id) { m_frame->SendMessage(WM_COMMAND, id, 0); }

    dialogdriver::ScriptedMessageBoxes m_boxes;
};
