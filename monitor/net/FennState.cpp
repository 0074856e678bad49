#include "monitor/net/FennState.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The value field holds at most this many characters.
constexpr qsizetype kValueRoom = 15;

class Cursor
{
public:
    explicit Cursor(const QByteArray &text) : m_text(text) {}

    // The value after `word` and its separator, up to `endMark`; the cursor
    // then stands on the end mark.
    std::optional<QByteArray> field(const QByteArray &word, const QByteArray &endMark)
    {
        qsizetype p = m_text.indexOf(word, m_at);
        // The word must leave room for its separator and one more byte.
        if (p < 0 || p >= m_text.size() - word.size() - 1)
            return std::nullopt;
        const qsizetype end = m_text.indexOf(endMark, p);
        if (end < 0)
            return std::nullopt;
        m_at = end;
        const qsizetype from = p + word.size() + 1;
        return from < end ? m_text.mid(from, std::min(end - from, kValueRoom)) : QByteArray();
    }
    qsizetype at() const { return m_at; }

private:
    const QByteArray &m_text;
    qsizetype m_at = 0;
};

// Leading blanks and a '+' are allowed, as the C conversions allow them.
const char *numberStart(const QByteArray &value)
{
    const char *p = value.constData();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    if (*p == '+' && p[1] != '-')
        ++p;
    return p;
}

std::optional<float> toFloat(const QByteArray &value)
{
    const char *p = numberStart(value);
    double v = 0.0;
    const auto [end, error] = std::from_chars(p, value.constData() + value.size(), v);
    if (error == std::errc::invalid_argument)
        return 0.0f;
    if (error != std::errc() || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return std::nullopt;
    return float(v);
}

std::optional<int> toInt(const QByteArray &value)
{
    const char *p = numberStart(value);
    int v = 0;
    const auto [end, error] = std::from_chars(p, value.constData() + value.size(), v);
    if (error == std::errc::invalid_argument)
        return 0;
    if (error != std::errc())
        return std::nullopt;
    return v;
}

} // namespace

std::optional<FennState> ParseFennState(const QByteArray &text)
{
    Cursor cursor(text);
    FennState state;
    const auto number = [&](const char *word, const char *endMark, auto convert, auto &into) {
        const std::optional<QByteArray> value = cursor.field(word, endMark);
        if (!value)
            return false;
        const auto v = convert(*value);
        if (!v)
            return false;
        into = *v;
        return true;
    };
    if (!number("Voltage1", ",", toFloat, state.voltage) || !number("Current1", "-", toFloat, state.current)
        || !number("Temp", "(deg", toFloat, state.temperature))
        return std::nullopt;
    // The unit letter follows "(deg".
    const qsizetype unit = cursor.at() + 4;
    state.notCelsius = unit < text.size() && text[unit] == 'C' ? 0 : 1;
    if (!number("Hum", ",", toFloat, state.humidity) || !number("alarm1", ",", toInt, state.alarm1)
        || !number("alarm2", "-", toInt, state.alarm2))
        return std::nullopt;
    return state;
}
