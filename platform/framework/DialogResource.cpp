/*
 * Turns JSON dialog templates kept in the Qt resource system into DialogTemplate values.
 * loadDialogTemplate picks the resource file, the program's own folder first and then the shared
 * one, and hands its bytes to parseDialogTemplate. That function reads the dialog's fields and
 * then each control, sending every style through styleOf and parseStyle, which resolve names
 * against the table built by styleNames. Missing or mistyped fields fall back to defaults rather
 * than failing; only an absent resource or a document that is not a JSON object gives none.
 */
#include "platform/framework/DialogResource.h"

#include "platform/framework/Styles.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace framework {

namespace {

// Every style name a template may use, the common controls' included.
const QHash<QString, uint32_t> &styleNames()
{
    // A function-local static, built once on the first call and shared by every later parse;
    // lookups are exact and case-sensitive.
    static const QHash<QString, uint32_t> names{
        {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD}, {"WS_MINIMIZE", WS_MINIMIZE},
        {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED}, {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
        {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"WS_MAXIMIZE", WS_MAXIMIZE}, {"WS_CAPTION", WS_CAPTION},
        {"WS_BORDER", WS_BORDER}, {"WS_DLGFRAME", WS_DLGFRAME}, {"WS_VSCROLL", WS_VSCROLL}, {"WS_HSCROLL", WS_HSCROLL},
        {"WS_SYSMENU", WS_SYSMENU}, {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP}, {"WS_TABSTOP", WS_TABSTOP},
        {"WS_MINIMIZEBOX", WS_MINIMIZEBOX}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
        {"DS_3DLOOK", 0x4}, {"DS_FIXEDSYS", 0x8}, {"DS_SETFONT", DS_SETFONT}, {"DS_MODALFRAME", DS_MODALFRAME},
        {"DS_CONTROL", 0x400}, {"DS_CENTER", DS_CENTER}, {"DS_SHELLFONT", DS_SETFONT | 0x8},
        {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
        {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_3STATE", BS_3STATE},
        {"BS_AUTO3STATE", BS_AUTO3STATE}, {"BS_GROUPBOX", BS_GROUPBOX}, {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
        {"BS_OWNERDRAW", 0xB}, {"BS_ICON", 0x40}, {"BS_BITMAP", 0x80}, {"BS_LEFT", 0x100}, {"BS_RIGHT", 0x200},
        {"BS_CENTER", 0x300}, {"BS_MULTILINE", 0x2000}, {"BS_FLAT", 0x8000},
        {"SS_LEFT", SS_LEFT}, {"SS_CENTER", SS_CENTER}, {"SS_RIGHT", SS_RIGHT}, {"SS_ICON", SS_ICON},
        {"SS_BLACKRECT", SS_BLACKRECT}, {"SS_GRAYRECT", SS_GRAYRECT}, {"SS_WHITERECT", SS_WHITERECT},
        {"SS_BLACKFRAME", SS_BLACKFRAME}, {"SS_GRAYFRAME", SS_GRAYFRAME}, {"SS_WHITEFRAME", SS_WHITEFRAME},
        {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP}, {"SS_BITMAP", SS_BITMAP}, {"SS_ETCHEDHORZ", SS_ETCHEDHORZ},
        {"SS_ETCHEDVERT", SS_ETCHEDVERT}, {"SS_ETCHEDFRAME", SS_ETCHEDFRAME}, {"SS_NOTIFY", SS_NOTIFY},
        {"SS_CENTERIMAGE", SS_CENTERIMAGE}, {"SS_SUNKEN", SS_SUNKEN},
        {"ES_LEFT", 0x0}, {"ES_CENTER", 0x1}, {"ES_RIGHT", 0x2}, {"ES_MULTILINE", 0x4}, {"ES_UPPERCASE", 0x8},
        {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80},
        {"ES_NOHIDESEL", 0x100}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000}, {"ES_NUMBER", 0x2000},
        {"CBS_SIMPLE", 0x1}, {"CBS_DROPDOWN", 0x2}, {"CBS_DROPDOWNLIST", 0x3}, {"CBS_OWNERDRAWFIXED", 0x10},
        {"CBS_AUTOHSCROLL", 0x40}, {"CBS_SORT", 0x100}, {"CBS_HASSTRINGS", 0x200},
        {"LBS_NOTIFY", 0x1}, {"LBS_SORT", 0x2}, {"LBS_MULTIPLESEL", 0x8}, {"LBS_HASSTRINGS", 0x40},
        {"LBS_NOINTEGRALHEIGHT", 0x100}, {"LBS_EXTENDEDSEL", 0x800},
        {"LVS_ICON", 0x0}, {"LVS_REPORT", 0x1}, {"LVS_SMALLICON", 0x2}, {"LVS_LIST", 0x3}, {"LVS_SINGLESEL", 0x4},
        {"LVS_SHOWSELALWAYS", 0x8}, {"LVS_SORTASCENDING", 0x10}, {"LVS_SORTDESCENDING", 0x20},
        {"LVS_SHAREIMAGELISTS", 0x40}, {"LVS_NOLABELWRAP", 0x80}, {"LVS_AUTOARRANGE", 0x100},
        {"LVS_EDITLABELS", 0x200}, {"LVS_ALIGNLEFT", 0x800}, {"LVS_NOSCROLL", 0x2000},
        {"LVS_NOCOLUMNHEADER", 0x4000}, {"LVS_NOSORTHEADER", 0x8000},
        {"TVS_HASBUTTONS", 0x1}, {"TVS_HASLINES", 0x2}, {"TVS_LINESATROOT", 0x4}, {"TVS_EDITLABELS", 0x8},
        {"TVS_DISABLEDRAGDROP", 0x10}, {"TVS_SHOWSELALWAYS", 0x20}, {"TVS_CHECKBOXES", 0x100},
        {"TVS_TRACKSELECT", 0x200}, {"TVS_FULLROWSELECT", 0x1000},
        {"PBS_SMOOTH", 0x1}, {"PBS_VERTICAL", 0x4},
    };
    return names;
}

// Anything but a four-element array gives a null QRect, and a non-number element reads as 0; [27,
// 20, 134, 79] becomes x 27, y 20, width 134, height 79.
QRect rectOf(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    return a.size() == 4 ? QRect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt()) : QRect();
}

uint32_t styleOf(const QJsonValue &value)
{
    // JSON numbers arrive as doubles and are cast; anything else goes through its text, so a
    // missing style reads as the empty string and gives 0.
    return value.isDouble() ? static_cast<uint32_t>(value.toDouble()) : parseStyle(value.toString());
}

} // namespace

uint32_t parseStyle(const QString &text)
{
    uint32_t style = 0;
    // Empty pieces are skipped, so "WS_CHILD||WS_GROUP", a trailing "|" or an empty text add
    // nothing.
    for (QString part : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        bool ok = false;
        // Base 0 follows the C prefixes: "0x10" reads as hex 16 and "16" as decimal.
        const uint32_t number = part.toUInt(&ok, 0);
        // "WS_CHILD|BS_AUTOCHECKBOX|0x10" ORs the two table values with 16; a misspelt name adds 0
        // rather than failing the parse.
        style |= ok ? number : styleNames().value(part, 0);
    }
    return style;
}

std::optional<DialogTemplate> parseDialogTemplate(const QByteArray &json)
{
    // A parse error gives a null document, and a top-level array is not an object, so both give
    // none.
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    DialogTemplate result;
    result.id = object.value(QStringLiteral("id")).toInt();
    result.caption = object.value(QStringLiteral("caption")).toString();
    result.rect = rectOf(object.value(QStringLiteral("rect")));
    result.style = styleOf(object.value(QStringLiteral("style")));
    const QJsonArray font = object.value(QStringLiteral("font")).toArray();
    if (font.size() == 2) {
        result.fontName = font.at(0).toString();
        // A size that is not a number keeps 8; a font entry not of exactly two elements leaves the
        // name empty and the size at its default.
        result.fontPointSize = font.at(1).toInt(8);
    }
    // A missing "controls" gives no controls; an entry that is not an object still becomes a
    // control with default fields.
    for (const QJsonValue &value : object.value(QStringLiteral("controls")).toArray()) {
        const QJsonObject control = value.toObject();
        ControlTemplate entry;
        // An absent id gives -1, the same as the struct's default for statics.
        entry.id = control.value(QStringLiteral("id")).toInt(-1);
        entry.className = control.value(QStringLiteral("class")).toString();
        entry.text = control.value(QStringLiteral("text")).toString();
        // WS_CHILD is forced whatever the style text says.
        entry.style = styleOf(control.value(QStringLiteral("style"))) | WS_CHILD;
        // Only a true "hidden" withholds WS_VISIBLE; a non-boolean value counts as false.
        if (!control.value(QStringLiteral("hidden")).toBool())
            entry.style |= WS_VISIBLE;
        // Unlike "style", nothing is implied here.
        entry.exStyle = styleOf(control.value(QStringLiteral("exStyle")));
        entry.rect = rectOf(control.value(QStringLiteral("rect")));
        result.controls.append(entry);
    }
    return result;
}

std::optional<DialogTemplate> loadDialogTemplate(int id)
{
    // Uses the name set on QCoreApplication, so callers need not pass their own program.
    return loadDialogTemplate(id, QCoreApplication::applicationName());
}

std::optional<DialogTemplate> loadDialogTemplate(int id, const QString &program)
{
    resources::initialize();
    // The programs number their templates apart, so one id may name a
    // template of each: a program's own ids first.
    QFile file(QStringLiteral(":/dialogs/%1/%2.json").arg(program).arg(id));
    // For program "P" and id 102 this tries ":/dialogs/P/102.json" and then ":/dialogs/102.json";
    // an empty program skips the first path, which would otherwise hold an empty folder name.
    if (program.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        file.setFileName(QStringLiteral(":/dialogs/%1.json").arg(id));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
    }
    // A resource that opens but does not parse as an object still gives none.
    return parseDialogTemplate(file.readAll());
}

} // namespace framework
