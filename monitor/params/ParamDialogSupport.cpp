#include "monitor/params/ParamDialogSupport.h"

#include "monitor/core/MonitorContext.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/params/ThresholdText.h"
#include "platform/framework/Edit.h"
#include "platform/framework/WinApp.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleHints>

namespace {

// After a clamp the maximum stands selected while the person may still be
// typing the number that was too large: its further digits (or a point),
// coming at typing pace, would replace the maximum with a fraction of it, so
// they are dropped. A digit after a pause is a new number typed over the
// selection; it, and anything else the person does with the edit, ends the
// hold.
class ClampHold : public QObject
{
public:
    ClampHold(QLineEdit *line, QString maximum) : QObject(line), m_maximum(std::move(maximum))
    {
        m_sinceKey.start();
        setObjectName(kName);
        line->installEventFilter(this);
        // The edit's own text, not the signal's: the key that went past the
        // maximum reports its text only after the clamp has replaced it.
        QObject::connect(line, &QLineEdit::textChanged, this, [this, line] {
            if (line->text() != m_maximum)
                end();
        });
    }

    static void Start(QLineEdit *line, const QString &maximum)
    {
        if (QObject *old = line->findChild<QObject *>(kName, Qt::FindDirectChildrenOnly))
            static_cast<ClampHold *>(old)->end();
        new ClampHold(line, maximum);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *line = qobject_cast<QLineEdit *>(watched);
        if (!line || m_ended)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const QString typed = static_cast<QKeyEvent *>(event)->text();
            const bool continues = typed.size() == 1 && (typed[0].isDigit() || typed[0] == u'.')
                && m_sinceKey.elapsed() < QGuiApplication::styleHints()->keyboardInputInterval();
            if (continues && line->text() == m_maximum && line->selectedText() == m_maximum) {
                m_sinceKey.restart();
                return true;
            }
            end();
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
            end();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void end()
    {
        m_ended = true;
        deleteLater();
    }

    static constexpr QLatin1StringView kName {"clampHold"};
    QString m_maximum;
    QElapsedTimer m_sinceKey; // since the clamp or the last key dropped
    bool m_ended = false;
};

} // namespace

bool SaveParamDocument(const MonitorContext &context)
{
    if (!context.document)
        return false;
    // The person waits to hear whether this reached the file.
    context.document->TellNextSaveFailure();
    return context.SaveDocument();
}

CEdit *ParamEdit(const framework::CWnd &dialog, int id)
{
    framework::CWnd *control = dialog.GetDlgItem(id);
    return control ? qobject_cast<CEdit *>(control->GetWidget()) : nullptr;
}

void FocusAndSelect(framework::CWnd &dialog, int id)
{
    CEdit *edit = ParamEdit(dialog, id);
    if (!edit)
        return;
    edit->editor()->setFocus();
    edit->SetSel(0, -1);
}

void ClampEdit(framework::CWnd &dialog, int id, double maximum, int decimals)
{
    CEdit *edit = ParamEdit(dialog, id);
    if (!edit)
        return;
    const std::optional<QString> clamped = ClampedText(edit->GetWindowText(), maximum, decimals);
    if (!clamped)
        return;
    edit->editor()->setFocus();
    // Raises EN_CHANGE once more, with the maximum, which stays.
    edit->SetWindowText(*clamped);
    edit->SetSel(0, -1);
    if (QLineEdit *line = edit->lineEdit())
        ClampHold::Start(line, *clamped);
}

bool IllegalInputWarning::Check(framework::CWnd &dialog, int id, const QString &checked)
{
    if (IsDigitsAndPoint(checked))
        return true;
    if (m_warned != id) {
        m_showing = true;
        framework::AfxMessageBox(LoadLangString2(IDS_ILLEGAL_INPUT), MB_OK);
        m_showing = false;
        m_warned = id;
    }
    FocusAndSelect(dialog, id);
    return false;
}

void IllegalInputWarning::Changed(int id)
{
    if (m_warned == id)
        m_warned = -1;
}
