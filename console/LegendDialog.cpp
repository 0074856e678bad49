#include "console/LegendDialog.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"

#include <QEvent>
#include <QPainter>

namespace {

using namespace legend_dialog;

// One row a status, from Critical down to Ignore: swatch, label and text.
constexpr struct
{
    UINT swatch;
    QRgb colour;
    UINT label;
    UINT text;
} kRows[] = {{IDC_SWATCH_CRITICAL, qRgb(255, 0, 0), IDC_LABEL_CRITICAL, 60224},
             {IDC_SWATCH_WARNING, qRgb(255, 255, 0), IDC_LABEL_WARNING, 60225},
             {IDC_SWATCH_INFORMATION, qRgb(0, 255, 255), IDC_LABEL_INFORMATION, 60226},
             {IDC_SWATCH_DISCONNECT, qRgb(0, 0, 255), IDC_LABEL_DISCONNECT, 60227},
             {IDC_SWATCH_CFAIL, qRgb(128, 0, 128), IDC_LABEL_CFAIL, 60228},
             {IDC_SWATCH_NORMAL, qRgb(0, 255, 0), IDC_LABEL_NORMAL, 60229},
             {IDC_SWATCH_IGNORE, qRgb(150, 150, 150), IDC_LABEL_IGNORE, 60230}};

// Fills the swatch's square of 18 x 18 pixels at 1,1 at each of its
// paints, so the colour survives being covered; the frame is drawn over it.
class SwatchPainter : public QObject
{
public:
    SwatchPainter(QWidget *swatch, QColor colour) : QObject(swatch), m_colour(colour) { swatch->installEventFilter(this); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            QPainter painter(static_cast<QWidget *>(object));
            painter.fillRect(1, 1, 18, 18, m_colour);
        }
        return false;
    }

private:
    QColor m_colour;
};

} // namespace

CLegendDialog::CLegendDialog(framework::CWnd *parent) : CDialog(IDD_LEGEND, parent) {}

BOOL CLegendDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadLangString(IDS_LEGEND_CAPTION));
    for (const auto &row : kRows) {
        SetDlgItemText(int(row.label), LoadLangString(row.text));
        if (framework::CWnd *swatch = GetDlgItem(int(row.swatch)))
            new SwatchPainter(swatch->GetWidget(), QColor(row.colour));
    }
    SetDlgItemText(IDOK, LoadLangString(IDS_LEGEND_OK));
    return TRUE;
}
