#pragma once
// Toolbar of command buttons and separators. A click reports the button's
// command id; the owner keeps enable and check states up to date.
#include "platform/framework/WindowStyles.h"

#include <QMap>
#include <QToolBar>
#include <QVector>

class QAction;

class CToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit CToolBar(QWidget *parent = nullptr);
    ~CToolBar() override;

    // Moves on whenever a tool bar is made, given another parent or
    // destroyed: a frame looks for its bars again only then, not on every
    // idle update. Window thread only.
    static quint64 Changes();

    // One button per id, ID_SEPARATOR making a separator. Images come from
    // the bitmap strip in button order, separators taking none.
    BOOL SetButtons(const UINT *ids, int count);
    void SetSizes(QSize button, QSize image);
    BOOL SetBitmap(const QPixmap &strip);

    int GetCount() const { return int(m_buttons.size()); }
    int CommandToIndex(UINT id) const; // -1 when no button has the id
    UINT GetItemID(int index) const;   // ID_SEPARATOR for a separator
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);

    BOOL EnableButton(UINT id, BOOL enable = TRUE);
    BOOL IsButtonEnabled(UINT id) const;
    BOOL CheckButton(UINT id, BOOL check = TRUE);
    BOOL IsButtonChecked(UINT id) const;
    BOOL SetToolTipText(UINT id, const QString &text);
    QString GetToolTipText(UINT id) const;

    QAction *action(UINT id) const;

signals:
    void command(UINT id);

protected:
    bool event(QEvent *event) override;

private:
    struct Button
    {
        UINT id = ID_SEPARATOR;
        QAction *action = nullptr;
    };
    QVector<Button> m_buttons;
    QSize m_imageSize{16, 15};
};
