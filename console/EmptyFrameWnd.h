#pragma once
// The event pop-up: a small borderless, always-on-top window at the lower
// right of the screen that shows the newest event while the main window is
// hidden or minimised. Closing it only hides it. GUI thread only.
#include "engine/TrapSet.h"
#include "platform/framework/Wnd.h"

#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class EmptyFrameWnd : public framework::CWnd
{
public:
    // Window size: the face picture's.
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 365;

    // `mainFrame` is the window the open button shows again. Nothing is
    // made on screen yet.
    explicit EmptyFrameWnd(HWND mainFrame);
    ~EmptyFrameWnd() override;

    // Makes the hidden window on a screen of `screen` pixels: 250 x 365,
    // its right edge 8 pixels from the screen's, its bottom 35 above it.
    BOOL Create(QSize screen);
    static QRect PlaceOnScreen(QSize screen);

    // Takes the event's device name, address, date, time, message and
    // severity for the next paint.
    void SetEvent(const TrapSet &event);
    // The face, the two fields and the event's texts, on `painter`.
    void DrawEvent(class QPainter &painter);

    // The drag band: the top 28 pixels, less 2 at each side.
    bool InBand(QPoint client) const;
    // The face bitmap by the language library beside the program.
    static int FaceBitmapId();

private:
    friend class EventFaceWidget;
    void OnOk();
    void OnOpenMainWindow();
    void BeginDrag(QPoint cursor);
    void DragTo(QPoint cursor);

    HWND m_hMainFrame;
    QLineEdit *m_nameField = nullptr;
    QPlainTextEdit *m_messageField = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_openButton = nullptr;
    QPixmap m_face;
    QFont m_boldFont;
    QRect m_dragStartWindow;
    QPoint m_dragStartCursor;
    bool m_dragging = false;
    QString m_strDate, m_strTime, m_strIP, m_strName, m_strMessage;
    uint8_t m_cSeverity = 0;
};
