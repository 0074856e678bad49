/*
 * Shows the program's file and colour choosers, through Qt dialogs unless another
 * CommonDialogService has been installed. CFileDialog and CColorDialog only store their arguments.
 * They ask commonDialogs() for the service when DoModal runs, so a service installed after
 * construction still answers. The Qt service turns the pipe-separated filter into Qt's form, maps
 * the OFN flags onto QFileDialog modes, and runs each dialog application-modal. A run that the
 * quit ended counts as cancelled, and an empty path or a false answer becomes IDCANCEL.
 */
#include "platform/framework/CommonDialogs.h"

#include "platform/framework/ModalRun.h"
#include "platform/framework/Wnd.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace framework {

namespace {

// "Name|*.a;*.b|All|*.*||" as Qt's "Name (*.a *.b);;All (*.*)". A name that
// shows its patterns already, "Name(*.a;*.b)", has them once: Qt shows and
// takes the patterns of the last parentheses.
QString qtFilter(const QString &filter)
{
    // Matches a trailing parenthesised group and the spaces around it. For
    // "Text(*.txt;*.log)|*.txt;*.log||", the name becomes "Text" and the entry becomes "Text
    // (*.txt *.log)". At i = 2 the empty part from "||" stops the loop.
    static const QRegularExpression shownPatterns(QStringLiteral(R"(\s*\([^()]*\)\s*$)"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts are read in name/pattern pairs, and an odd last part is dropped. An empty name marks
    // the end, so nothing after "||" is read.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts.at(i).isEmpty())
            break;
        QString name = parts.at(i);
        name.remove(shownPatterns);
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << QStringLiteral("%1 (%2)").arg(name, patterns);
    }
    return entries.join(QStringLiteral(";;"));
}

// Parents the dialog to the top-level window of `parent`, not to a child control. A null parent or
// widget gives an unparented dialog.
QWidget *parentWidget(CWnd *parent)
{
    return parent && parent->GetWidget() ? parent->GetWidget()->window() : nullptr;
}

class QtCommonDialogs final : public CommonDialogService
{
public:
    QString chooseFile(const FileRequest &request, CWnd *parent) override
    {
        QFileDialog dialog(parentWidget(parent), QString(), request.initialFolder, qtFilter(request.filter));
        dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // Only an open dialog with OFN_FILEMUSTEXIST insists on an existing file. Save dialogs
        // accept any name.
        dialog.setFileMode(request.open && (request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // Qt asks before overwriting by default, so the question is switched off unless the caller
        // asked for it.
        if (!(request.flags & OFN_OVERWRITEPROMPT))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!request.defaultExtension.isEmpty())
            dialog.setDefaultSuffix(request.defaultExtension);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        // An empty path is the cancel answer that CFileDialog::DoModal turns into IDCANCEL.
        if (!runToAnswer(dialog) || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    }

    bool chooseColor(COLORREF initial, COLORREF &chosen, CWnd *parent) override
    {
        QColorDialog dialog(toQColor(initial), parentWidget(parent));
        // An invalid colour is treated as cancel, and `chosen` is left untouched whenever this
        // returns false.
        if (!runToAnswer(dialog) || !dialog.selectedColor().isValid())
            return false;
        chosen = fromQColor(dialog.selectedColor());
        return true;
    }

private:
    // True when the user accepted the dialog. One the quit ended is
    // cancelled, whatever the dialog's own boxes made of it on their way.
    static bool runToAnswer(QDialog &dialog)
    {
        // After the quit has ended modal runs, no dialog is shown at all.
        if (modalRunsEnded())
            return false;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        runModal(&dialog, &QDialog::finished);
        // Checked again because the quit can arrive while the dialog is open.
        return dialog.result() == QDialog::Accepted && !modalRunsEnded();
    }
};

// The fallback service, used whenever `installed` is null.
QtCommonDialogs qtDialogs;
CommonDialogService *installed = nullptr;

} // namespace

CommonDialogService &commonDialogs()
{
    return installed ? *installed : qtDialogs;
}

void setCommonDialogService(CommonDialogService *service)
{
    installed = service;
}

CFileDialog::CFileDialog(BOOL openFileDialog, const QString &defaultExtension, const QString &fileName, DWORD flags,
                         const QString &filter, CWnd *parent)
    : m_parent(parent)
{
    m_request.open = openFileDialog;
    m_request.defaultExtension = defaultExtension;
    m_request.fileName = fileName;
    m_request.flags = flags;
    m_request.filter = filter;
}

int CFileDialog::DoModal()
{
    // The path alone decides the result: empty means cancelled.
    m_path = commonDialogs().chooseFile(m_request, m_parent);
    return m_path.isEmpty() ? IDCANCEL : IDOK;
}

QString CFileDialog::GetFileName() const
{
    // Only the last path component. An empty path gives an empty name.
    return QFileInfo(m_path).fileName();
}

QString CFileDialog::GetFileExt() const
{
    const QString name = GetFileName();
    // The last dot counts, so "a.tar.gz" gives "gz", "README" gives nothing, and ".bashrc" gives
    // "bashrc".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// The flags argument is accepted and ignored.
CColorDialog::CColorDialog(COLORREF initial, DWORD, CWnd *parent) : m_color(initial), m_parent(parent) {}

int CColorDialog::DoModal()
{
    // m_color is both the start value and the answer, so it keeps the initial colour on cancel.
    return commonDialogs().chooseColor(m_color, m_color, m_parent) ? IDOK : IDCANCEL;
}

} // namespace framework
