#pragma once
// Dialog templates kept as data in resources/dialogs/<id>.json:
//   { "id": 102, "caption": "Quorlane", "rect": [0, 0, 730, 400],
//     "style": "WS_POPUP|WS_CAPTION|WS_SYSMENU", "font": ["MS Shell Dlg", 8],
//     "controls": [ { "id": 1000, "class": "ComboBox", "text": "",
//                     "style": "CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP",
//                     "rect": [27, 20, 134, 79] } ] }
// Rectangles are x, y, width, height in dialog units. A style is a number or
// names joined by "|"; WS_CHILD and WS_VISIBLE are implied for controls
// unless "hidden" is true.
#include "platform/framework/DialogTemplate.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace framework {

std::optional<DialogTemplate> parseDialogTemplate(const QByteArray &json);
// The template of resource `id` of the running program
// (resources/dialogs/<program>/<id>.json, else resources/dialogs/<id>.json);
// none when there is no such resource.
std::optional<DialogTemplate> loadDialogTemplate(int id);
std::optional<DialogTemplate> loadDialogTemplate(int id, const QString &program);
// The value of a style text such as "WS_CHILD|BS_AUTOCHECKBOX|0x10"; unknown names count 0.
uint32_t parseStyle(const QString &text);

} // namespace framework
