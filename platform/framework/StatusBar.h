#pragma once
// Status bar of panes, each known by an indicator id (ID_SEPARATOR for the
// message pane), with a style and a width in pixels.
#include "platform/framework/WindowStyles.h"

#include <QVector>
#include <QWidget>

class QLabel;
class QHBoxLayout;

class CStatusBar : public QWidget
{
    Q_OBJECT
public:
    explicit CStatusBar(QWidget *parent = nullptr);

    // Replaces the panes, one per id; texts start empty.
    BOOL SetIndicators(const UINT *ids, int count);
    int GetCount() const { return int(m_panes.size()); }
    int CommandToIndex(UINT id) const; // -1 when no pane has the id
    UINT GetItemID(int index) const;

    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT &id, UINT &style, int &width) const;
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);

    BOOL SetPaneText(int index, const QString &text, BOOL update = TRUE);
    QString GetPaneText(int index) const;

    // Simple mode: the message pane alone, over the whole bar; the other
    // panes keep their texts for when it ends.
    void SetSimple(BOOL simple);
    BOOL IsSimple() const { return m_simple; }

    QLabel *paneLabel(int index) const;

private:
    struct Pane
    {
        UINT id = 0;
        UINT style = SBPS_NORMAL;
        int width = 0;
        QLabel *label = nullptr;
    };
    void applyPane(const Pane &pane);

    QHBoxLayout *m_layout;
    QVector<Pane> m_panes;
    bool m_simple = false;
};
