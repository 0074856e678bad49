#pragma once
// A list of equally sized images addressed by index, shared by list, tree
// and toolbar controls, and the drag image that follows the cursor while an
// item is dragged.
#include "platform/core/WinTypes.h"

#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QVector>

class QPainter;
class QWidget;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

class CImageList
{
public:
    CImageList() = default;

    // Colour depth and growth have no meaning here; the size does.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    BOOL DeleteImageList();
    bool isCreated() const { return m_created; }

    // An icon is scaled to the list's size. A bitmap wider than the size is
    // a strip of images, cut from the left. Both return the first new index,
    // or -1.
    int Add(const QIcon &icon);
    int Add(const QPixmap &bitmap);
    BOOL Replace(int nImage, const QIcon &icon);
    BOOL Remove(int nImage); // -1 removes all
    int GetImageCount() const { return int(m_images.size()); }
    QSize GetImageSize() const { return m_size; }
    QIcon ExtractIcon(int nImage) const;
    QPixmap pixmap(int nImage) const;
    BOOL Draw(QPainter *painter, int nImage, QPoint topLeft) const;

    // The drag image: one at a time in the whole program, drawn over the
    // window given to DragEnter. Points are in that window's coordinates.
    BOOL BeginDrag(int nImage, QPoint hotSpot);
    static BOOL DragEnter(QWidget *lockWindow, QPoint point);
    static BOOL DragMove(QPoint point);
    static BOOL DragShowNolock(BOOL show);
    static BOOL DragLeave(QWidget *lockWindow);
    static void EndDrag();

private:
    bool m_created = false;
    QSize m_size;
    QVector<QPixmap> m_images;
};
