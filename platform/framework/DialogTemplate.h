#pragma once
// A dialog template as data: what a resource script's DIALOG statement
// holds. Rectangles are in dialog units; the dialog converts them to pixels
// from its font.
#include <QRect>
#include <QString>
#include <QVector>
#include <cstdint>

namespace framework {

struct ControlTemplate
{
    int id = -1;                 // control id; -1 for statics without one
    QString className;           // "Button", "Edit", "Static", "ComboBox", "ListBox",
                                 // "SysListView32", "SysTreeView32", "msctls_progress32", ...
    QString text;
    uint32_t style = 0;          // WS_* | class styles (BS_*, ES_*, LVS_*, ...)
    uint32_t exStyle = 0;
    QRect rect;                  // dialog units
};

struct DialogTemplate
{
    int id = 0;
    QString caption;
    QRect rect;                  // dialog units; x, y are the position
    uint32_t style = 0;
    QString fontName;
    int fontPointSize = 8;
    QVector<ControlTemplate> controls;
};

} // namespace framework
