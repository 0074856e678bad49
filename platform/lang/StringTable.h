#pragma once
// A table of texts by 16-bit string id, read from our string-table format:
// UTF-8 text, one "id<TAB>text" a line, with "\n", "\t" and "\\" as the only
// escapes; empty lines and lines starting with "#" are passed over.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

class StringTable
{
public:
    // Null, with the line and the reason in `problem`, when any line is not
    // well-formed or an id comes twice.
    static std::optional<StringTable> parse(const QByteArray &utf8, QString *problem);
    static std::optional<StringTable> load(const QString &path, QString *problem);

    bool contains(uint16_t id) const { return m_texts.contains(id); }
    // Empty for an id the table does not hold.
    QString text(uint16_t id) const { return m_texts.value(id); }
    qsizetype size() const { return m_texts.size(); }

private:
    QHash<uint16_t, QString> m_texts;
};

} // namespace platform
