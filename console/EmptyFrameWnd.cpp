/*
 * Create builds the pop-up's frameless widget with two buttons and two read-only fields at fixed
 * pixel spots over a face picture. SetEvent only stores the event's texts. DrawEvent, run from the
 * widget's paint handler, copies the name and message into the fields and draws the date, time,
 * address and severity on the face. EventFaceWidget forwards presses, moves and releases to
 * InBand, BeginDrag and DragTo, which move the window by the cursor's offset from where the drag
 * began. OK and a close request hide the window; Open shows the main frame again.
 */
#include "console/EmptyFrameWnd.h"

#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "platform/core/ProgramFolder.h"
#include "platform/framework/Icons.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The pop-up's own controls (it has no template).
constexpr int kOkButton = 20480;
constexpr int kOpenButton = 20481;
constexpr int kNameField = 20482;
constexpr int kMessageField = 20483;

constexpr int kEventIcon = 233;
constexpr int kBandHeight = 28;
// An address this long or longer (most IPv6 ones) gets the small font.
constexpr int kLongAddress = 18;

// Rectangles as left, top, right, bottom.
QRect ltrb(int left, int top, int right, int bottom)
{
    // QRect's right and bottom are inclusive, so one is taken off each: ltrb(20, 320, 75, 345) is
    // a 55 x 25 rectangle.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

// The window itself: paints the face and the event, and follows the cursor while the left button drags its band.
class EventFaceWidget : public QWidget
{
public:
    explicit EventFaceWidget(EmptyFrameWnd &owner)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_owner(owner)
    {
        // Moves arrive with no button held, so the cursor shape changes while hovering over the
        // band.
        setMouseTracking(true);
        // The pop-up appears without taking focus from the window in use.
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_owner.DrawEvent(painter);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // A press outside the band starts no drag, so m_dragging stays false and DragTo ignores
        // the moves.
        if (event->button() == Qt::LeftButton && m_owner.InBand(event->position().toPoint()))
            m_owner.BeginDrag(event->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const bool inBand = m_owner.InBand(event->position().toPoint());
        setCursor(inBand ? Qt::SizeAllCursor : Qt::ArrowCursor);
        // Only the left button alone moves the window, and only in the band.
        if (inBand && event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier)
            m_owner.DragTo(event->globalPosition().toPoint());
    }
    // The release of any button ends a drag.
    void mouseReleaseEvent(QMouseEvent *) override { m_owner.m_dragging = false; }

private:
    EmptyFrameWnd &m_owner;
};

EmptyFrameWnd::EmptyFrameWnd(HWND mainFrame) : m_hMainFrame(mainFrame)
{
    // A close request only hides the window.
    MapMessage(WM_CLOSE, [this](WPARAM, LPARAM) {
        OnOk();
        return LRESULT(0);
    });
    m_boldFont.setStyleHint(QFont::TypeWriter);
    m_boldFont.setFamily(QStringLiteral("Monospace"));
    m_boldFont.setFixedPitch(true);
    m_boldFont.setPixelSize(16);
    m_boldFont.setBold(true);
}

EmptyFrameWnd::~EmptyFrameWnd()
{
    // The widget made in Create is deleted here, and the buttons and fields made as its children
    // go with it.
    if (QWidget *widget = GetWidget())
        delete widget;
}

QRect EmptyFrameWnd::PlaceOnScreen(QSize screen)
{
    // On a 1920 x 1080 screen the right edge is 1912 and the bottom 1045, so the window covers x
    // 1662 to 1911 and y 680 to 1044.
    const int right = screen.width() - 8;
    const int bottom = screen.height() - 35;
    return ltrb(right - kWidth, bottom - kHeight, right, bottom);
}

int EmptyFrameWnd::FaceBitmapId()
{
    const QString folder = platform::programFolder();
    // The first file found decides the face; with neither file present, 225 is used.
    if (QFileInfo::exists(folder + QStringLiteral("0404.Dll")))
        return 246;
    if (QFileInfo::exists(folder + QStringLiteral("0804.Dll")))
        return 247;
    return 225;
}

BOOL EmptyFrameWnd::Create(QSize screen)
{
    // A second call returns at once, so the window and its controls are made only once.
    if (GetWidget())
        return TRUE;
    auto *window = new EventFaceWidget(*this);
    Attach(window, false);
    window->setWindowTitle(LoadLangString(IDS_EVENT_NOTIFICATION));
    window->setWindowIcon(framework::LoadIcon(kEventIcon));
    window->setGeometry(PlaceOnScreen(screen));
    // The fixed size keeps the window at the face picture's size on any screen.
    window->setFixedSize(kWidth, kHeight);

    m_okButton = new QPushButton(LoadLangString(IDS_OK), window);
    m_okButton->setGeometry(ltrb(20, 320, 75, 345));
    m_openButton = new QPushButton(LoadLangString(IDS_POPUP_OPEN), window);
    m_openButton->setGeometry(ltrb(85, 320, 230, 345));
    m_nameField = new QLineEdit(window);
    m_nameField->setReadOnly(true);
    m_nameField->setGeometry(ltrb(38, 58, 210, 78));
    m_messageField = new QPlainTextEdit(window);
    m_messageField->setReadOnly(true);
    m_messageField->setGeometry(ltrb(15, 212, 225, 273));
    framework::setControlId(m_okButton, kOkButton);
    framework::setControlId(m_openButton, kOpenButton);
    framework::setControlId(m_nameField, kNameField);
    framework::setControlId(m_messageField, kMessageField);
    // The widget is the context of both connections, so they end when it is deleted.
    QObject::connect(m_okButton, &QPushButton::clicked, window, [this] { OnOk(); });
    QObject::connect(m_openButton, &QPushButton::clicked, window, [this] { OnOpenMainWindow(); });

    // A missing resource leaves m_face null, and drawPixmap then draws nothing for it.
    const QString face = QStringLiteral(":/icons/%1.png").arg(FaceBitmapId());
    m_face = QPixmap(face);
    return TRUE;
}

void EmptyFrameWnd::SetEvent(const TrapSet &event)
{
    // Nothing is repainted here; the caller invalidates or shows the window afterwards.
    m_strName = event.m_strName;
    m_strIP = event.m_strIP;
    m_strDate = event.m_strDate;
    m_strTime = event.m_strTime;
    m_strMessage = event.m_strMessage;
    m_cSeverity = event.m_cSeverity;
}

void EmptyFrameWnd::DrawEvent(QPainter &painter)
{
    painter.drawPixmap(0, 0, m_face);
    // The fields are written only when their text changed, so repainting an unchanged event leaves
    // their contents and scroll position alone.
    if (m_nameField->text() != m_strName)
        m_nameField->setText(m_strName);
    if (m_messageField->toPlainText() != m_strMessage)
        m_messageField->setPlainText(m_strMessage);

    painter.setPen(Qt::black);
    painter.setFont(m_boldFont);
    // Each text gets a single-line box 30 pixels high, from x to the window's right edge.
    const auto text = [&painter](int x, int y, const QString &value) {
        painter.drawText(QRect(x, y, kWidth - x, 30), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, value);
    };
    text(15, 100, LoadLangString(IDS_POPUP_DATE));
    text(75, 100, m_strDate);
    text(15, 130, LoadLangString(IDS_POPUP_TIME));
    text(75, 130, m_strTime);
    text(15, 160, QStringLiteral("IP:"));
    if (m_strIP.size() < kLongAddress) {
        text(60, 160, m_strIP);
    } else {
        QFont small(QStringLiteral("Arial"));
        small.setPointSize(8);
        painter.setFont(small);
        const QRect box = ltrb(45, 165, 250, 250);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(m_strIP, Qt::ElideRight, box.width()));
        // The bold font is put back for the labels that follow.
        painter.setFont(m_boldFont);
    }
    text(15, 190, LoadLangString(IDS_POPUP_TRAP));
    text(15, 280, LoadLangString(IDS_POPUP_SEVERITY));
    // A severity other than 3, 4 or 5 gets only its label, with no value drawn.
    switch (m_cSeverity) {
    case 3: painter.setPen(QColor(0, 255, 255)); text(110, 280, LoadLangString(IDS_POPUP_SEVERITY_INFORMATION)); break;
    case 4: painter.setPen(QColor(255, 255, 0)); text(110, 280, LoadLangString(IDS_POPUP_SEVERITY_WARNING)); break;
    case 5: painter.setPen(QColor(255, 0, 0)); text(110, 280, LoadLangString(IDS_POPUP_SEVERITY_CRITICAL)); break;
    default: break;
    }
}

bool EmptyFrameWnd::InBand(QPoint client) const
{
    // Points with y below 28 and x from 3 to 246 are in the band; x 2 and x 247 are outside it.
    return client.y() < kBandHeight && client.x() > 2 && client.x() < kWidth - 1 - 2;
}

void EmptyFrameWnd::OnOk()
{
    ShowWindow(framework::SW_HIDE);
}

void EmptyFrameWnd::OnOpenMainWindow()
{
    // When no window is found for the handle, nothing happens. A minimised main window is
    // restored; otherwise it is just shown.
    if (framework::CWnd *main = framework::CWnd::FromHandle(m_hMainFrame))
        main->ShowWindow(main->IsIconic() ? framework::SW_RESTORE : framework::SW_SHOW);
}

void EmptyFrameWnd::BeginDrag(QPoint cursor)
{
    // The window's rectangle and the cursor at the press are both kept, so each move places the
    // window by the total offset since the press, not by step.
    GetWindowRect(&m_dragStartWindow);
    m_dragStartCursor = cursor;
    m_dragging = true;
}

void EmptyFrameWnd::DragTo(QPoint cursor)
{
    if (!m_dragging)
        return;
    // Pressed at 100,100 with the window at 1662,680, a cursor at 130,90 moves the window to
    // 1692,670.
    MoveWindow(m_dragStartWindow.translated(cursor - m_dragStartCursor));
}
