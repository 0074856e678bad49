/*
 * Turns the string-table text format into a hash of texts by id. The whole input is decoded as
 * UTF-8 and split into lines, and each line that is not blank or a comment is checked and
 * unescaped before it is inserted. The first bad line aborts the whole parse, with its line number
 * in `problem`; load() only reads the file and puts its path in front of that problem.
 */
#include "platform/lang/StringTable.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace platform {
namespace {

// The result is null on a trailing lone backslash or on any escape other than n, t or a second
// backslash. For example, backslash-t between "A" and "B" becomes A, a real tab, then B.
std::optional<QString> unescape(const QString &raw)
{
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'\\') {
            text += raw[i];
            continue;
        }
        if (++i == raw.size())
            return std::nullopt;
        switch (raw[i].unicode()) {
        case u'n': text += u'\n'; break;
        case u't': text += u'\t'; break;
        case u'\\': text += u'\\'; break;
        default: return std::nullopt;
        }
    }
    return text;
}

} // namespace

std::optional<StringTable> StringTable::parse(const QByteArray &utf8, QString *problem)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString all = decoder.decode(utf8);
    if (decoder.hasError()) {
        *problem = QStringLiteral("not UTF-8 text");
        return std::nullopt;
    }
    StringTable table;
    const QStringList lines = all.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        // A trailing CR is dropped, so files with CRLF line ends parse the same as LF ones.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const auto fail = [&](const QString &why) {
            *problem = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
            return std::nullopt;
        };
        const qsizetype tab = line.indexOf(u'\t');
        // With no tab, indexOf gives -1, so digits is empty and the line fails; a line that starts
        // with a tab fails the same way.
        const QString digits = line.left(qMax(tab, 0));
        // At most five digits keeps toUInt within range before the 65535 check. "65536" passes
        // here but fails the range check, while "123456" fails here; "00042" is taken as 42.
        const bool numeric = !digits.isEmpty() && digits.size() <= 5
            && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        const uint id = numeric ? digits.toUInt() : 0;
        if (!numeric || id > 0xFFFF)
            return fail(QStringLiteral("not \"id<TAB>text\" with an id from 0 to 65535"));
        if (table.m_texts.contains(uint16_t(id)))
            return fail(QStringLiteral("id %1 is there twice").arg(id));
        // Everything after the first tab is the text, so any further tabs stay part of it.
        const std::optional<QString> text = unescape(line.mid(tab + 1));
        if (!text)
            return fail(QStringLiteral("a \"\\\" that is not \\n, \\t or \\\\"));
        table.m_texts.insert(uint16_t(id), *text);
    }
    return table;
}

std::optional<StringTable> StringTable::load(const QString &path, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = file.errorString();
        return std::nullopt;
    }
    std::optional<StringTable> table = parse(file.readAll(), problem);
    if (!table)
        *problem = path + QStringLiteral(", ") + *problem;
    return table;
}

} // namespace platform
