#include "engine/MapLangString.h"

#include "resources/Resources.h"

#include <QFile>
#include <QHash>

namespace {

QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
    }
    return out;
}

QHash<UINT, QString> loadBuiltInTable()
{
    resources::initialize();
    QHash<UINT, QString> table;
    QFile file(QStringLiteral(":/strings/pelwick.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QString content = QString::fromUtf8(file.readAll());
    for (QStringView line : QStringView(content).split(u'\n')) {
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        const UINT id = tab > 0 ? line.left(tab).toUInt(&ok) : 0;
        if (ok)
            table.insert(id, unescape(line.mid(tab + 1)));
    }
    return table;
}

} // namespace

QString MapLangString(UINT id)
{
    static const QHash<UINT, QString> table = loadBuiltInTable();
    return table.value(id);
}
