/*
 * Keeps images as pixmaps of the one size set by Create, and adding fails until Create succeeds.
 * The drag image is a single static DragState shared by every list. BeginDrag copies an image into
 * it, DragEnter puts a label over a window, the other drag calls move, show or hide that label,
 * and EndDrag deletes it. The label is held by a QPointer, so if its window deletes it, the drag
 * calls return FALSE.
 */
#include "platform/framework/ImageList.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {

struct DragState
{
    bool begun = false;
    QPixmap image;
    QPoint hotSpot;
    QPointer<QLabel> label;
};

DragState &drag()
{
    static DragState state;
    return state;
}

} // namespace

BOOL CImageList::Create(int cx, int cy, UINT, int, int)
{
    if (cx <= 0 || cy <= 0)
        return FALSE;
    m_size = QSize(cx, cy);
    m_images.clear();
    m_created = true;
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    const bool was = m_created;
    m_images.clear();
    m_created = false;
    return was ? TRUE : FALSE;
}

int CImageList::Add(const QIcon &icon)
{
    if (!m_created || icon.isNull())
        return -1;
    m_images.append(icon.pixmap(m_size));
    return int(m_images.size()) - 1;
}

// A bitmap no wider than a cell is scaled to the cell size, which stretches it. A wider one is cut
// from the left into whole cells, and any remainder narrower than a cell is dropped. Example:
// 16x16 cells from a 40x16 strip give 2 images, and the last 8 px are lost.
int CImageList::Add(const QPixmap &bitmap)
{
    if (!m_created || bitmap.isNull())
        return -1;
    const int first = int(m_images.size());
    if (bitmap.width() <= m_size.width()) {
        m_images.append(bitmap.scaled(m_size));
        return first;
    }
    for (int x = 0; x + m_size.width() <= bitmap.width(); x += m_size.width())
        m_images.append(bitmap.copy(x, 0, m_size.width(), qMin(bitmap.height(), m_size.height())));
    return first;
}

BOOL CImageList::Replace(int nImage, const QIcon &icon)
{
    if (nImage < 0 || nImage >= m_images.size() || icon.isNull())
        return FALSE;
    m_images[nImage] = icon.pixmap(m_size);
    return TRUE;
}

BOOL CImageList::Remove(int nImage)
{
    if (nImage == -1) {
        m_images.clear();
        return TRUE;
    }
    if (nImage < 0 || nImage >= m_images.size())
        return FALSE;
    // Images after the removed one move down one index.
    m_images.remove(nImage);
    return TRUE;
}

QIcon CImageList::ExtractIcon(int nImage) const
{
    if (nImage < 0 || nImage >= m_images.size())
        return QIcon();
    return QIcon(m_images[nImage]);
}

QPixmap CImageList::pixmap(int nImage) const
{
    if (nImage < 0 || nImage >= m_images.size())
        return QPixmap();
    return m_images[nImage];
}

BOOL CImageList::Draw(QPainter *painter, int nImage, QPoint topLeft) const
{
    if (!painter || nImage < 0 || nImage >= m_images.size())
        return FALSE;
    painter->drawPixmap(topLeft, m_images[nImage]);
    return TRUE;
}

BOOL CImageList::BeginDrag(int nImage, QPoint hotSpot)
{
    if (nImage < 0 || nImage >= m_images.size())
        return FALSE;
    // Any earlier drag ends first, so its label goes; nothing shows until DragEnter.
    EndDrag();
    DragState &d = drag();
    d.begun = true;
    d.image = m_images[nImage];
    d.hotSpot = hotSpot;
    return TRUE;
}

BOOL CImageList::DragEnter(QWidget *lockWindow, QPoint point)
{
    DragState &d = drag();
    if (!d.begun || !lockWindow)
        return FALSE;
    // A repeated DragEnter replaces the label rather than adding another.
    delete d.label;
    d.label = new QLabel(lockWindow);
    // Mouse events pass through to the window under the image.
    d.label->setAttribute(Qt::WA_TransparentForMouseEvents);
    d.label->setPixmap(d.image);
    d.label->resize(d.image.size());
    // The hot spot sits at the point. Example: hot spot (8,8) and point (100,50) place the label
    // at (92,42).
    d.label->move(point - d.hotSpot);
    d.label->raise();
    d.label->show();
    return TRUE;
}

BOOL CImageList::DragMove(QPoint point)
{
    DragState &d = drag();
    if (!d.label)
        return FALSE;
    d.label->move(point - d.hotSpot);
    d.label->raise();
    return TRUE;
}

BOOL CImageList::DragShowNolock(BOOL show)
{
    DragState &d = drag();
    if (!d.label)
        return FALSE;
    d.label->setVisible(show != FALSE);
    return TRUE;
}

BOOL CImageList::DragLeave(QWidget *)
{
    DragState &d = drag();
    if (!d.label)
        return FALSE;
    // Only hides the label; DragShowNolock can show it again, and EndDrag deletes it.
    d.label->hide();
    return TRUE;
}

void CImageList::EndDrag()
{
    DragState &d = drag();
    delete d.label;
    // Deleting a null QPointer does nothing, so EndDrag works with no drag running.
    d = DragState();
}
