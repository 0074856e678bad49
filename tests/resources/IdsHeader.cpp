/*
 * Parses an ids header into an IdsHeader. Each well-formed declaration is sorted by its prefix,
 * and any other line that assigns a prefixed name is recorded as a problem. IDR_ and IDD_ lines
 * set an anchor that the following ID_ commands and IDC_ controls attach to, so the order of lines
 * in the file decides ownership. An unreadable file yields a single problem.
 */
#include "IdsHeader.h"

#include <QFile>
#include <QRegularExpression>

namespace resourceids {

IdsHeader readIdsHeader(const QString &path)
{
    IdsHeader header;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        header.problems << path + QStringLiteral(": cannot be read");
        return header;
    }
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*constexpr\s+UINT\s+((IDS|IDD|IDC|IDR|ID)_\w+)\s*=\s*(\d+)\s*;)"));
    // Any other line that declares an id would escape the checks.
    static const QRegularExpression anyId(QStringLiteral(R"(\b(IDS|IDD|IDC|IDR|IDI|IDB|IDM|ID)_\w+\s*=)"));

    // Only the latest IDR_ or IDD_ counts: after IDR_ 200 then IDD_ 300, an ID_ line becomes a
    // problem instead of a command of menu 200.
    enum class Anchor { None, Menu, Dialog } anchor = Anchor::None;
    int anchorValue = 0;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString &text = lines.at(i);
        const QRegularExpressionMatch match = declaration.match(text);
        if (!match.hasMatch()) {
            if (anyId.match(text).hasMatch())
                header.problems << QStringLiteral("line %1 is not `constexpr UINT NAME = number;`: %2").arg(i + 1).arg(text);
            continue;
        }
        // Line numbers are 1-based, matching the text of the problem messages.
        const Id id{match.captured(1), match.captured(3).toInt(), i + 1};
        const QString kind = match.captured(2);
        if (kind == QLatin1String("IDS")) {
            header.strings << id;
        } else if (kind == QLatin1String("IDR")) {
            anchor = Anchor::Menu;
            anchorValue = id.value;
            // The bare operator[] inserts an empty list, so a menu with no commands still appears
            // as a key for the tests to look up.
            header.menuCommands[id.value];
        } else if (kind == QLatin1String("IDD")) {
            anchor = Anchor::Dialog;
            anchorValue = id.value;
            header.controls[id.value];
        } else if (kind == QLatin1String("ID")) {
            if (anchor == Anchor::Menu)
                header.menuCommands[anchorValue] << id;
            else if (anchor == Anchor::None)
                header.commandsWithoutMenu << id;
            else
                header.problems << QStringLiteral("line %1: command %2 among the controls of template %3")
                                       .arg(id.line).arg(id.name).arg(anchorValue);
        } else if (anchor == Anchor::Dialog) {
            header.controls[anchorValue] << id;
        } else {
            header.problems << QStringLiteral("line %1: control %2 follows no IDD_ template").arg(id.line).arg(id.name);
        }
    }
    return header;
}

} // namespace resourceids
