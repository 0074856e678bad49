#pragma once
// What the combo box and the list box share about their lists of texts:
// where a sorted box adds a text, how a search wraps, where item data is
// kept, and how the program's own changes stay silent.
#include <QString>
#include <Qt>
#include <functional>

namespace framework {

constexpr int kItemDataRole = Qt::UserRole + 1;

using TextAt = std::function<QString(int)>;

// Where AddString puts `text`: at the end, or in a sorted box after every
// text that does not come later (ignoring case).
int addPosition(int count, const TextAt &textAt, const QString &text, bool sorted);

// The first item after `startAfter` (wrapping; -1 starts at the top) whose
// text starts with `text`, or equals it when `exact`, ignoring case; -1 when
// none does.
int findString(int count, const TextAt &textAt, int startAfter, const QString &text, bool exact);

// Holds back the selection signal while the program changes the box.
class Programmatic
{
public:
    explicit Programmatic(bool &flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~Programmatic() { m_flag = m_was; }
    Programmatic(const Programmatic &) = delete;
    Programmatic &operator=(const Programmatic &) = delete;

private:
    bool &m_flag;
    bool m_was;
};

} // namespace framework
