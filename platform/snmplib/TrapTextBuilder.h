#pragma once
// The trap text that the console's trap receiver reads, whichever way the
// trap came: the trap's OID in dotted decimal, then one field per value, each
// after a "^". The text is 8-bit (the ANSI code page). The trap log keeps
// fields apart with "^" and lines with line ends, so a device's text has each
// "^", CR and LF turned into a space: it can add neither fields nor lines. The IPv4 trap forwarding and the console's decoder of
// IPv6 traps both write their texts here, so the two forms cannot drift apart.
#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace snmplib {

template <std::unsigned_integral Arc>
std::string dottedOid(std::span<const Arc> arcs)
{
    std::string text;
    for (size_t i = 0; i < arcs.size(); ++i) {
        if (i)
            text += '.';
        text += std::to_string(arcs[i]);
    }
    return text;
}

// Each byte as a device's text may keep it: "^", CR and LF become spaces.
inline constexpr std::array<char, 256> kTrapTextByte = [] {
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[size_t(b)] = (b == '^' || b == '\r' || b == '\n') ? ' ' : char(b);
    return table;
}();

class TrapTextBuilder
{
public:
    // `trapOid` in dotted decimal: the first field.
    explicit TrapTextBuilder(std::string trapOid) : m_text(std::move(trapOid)) {}

    void addNumber(int64_t value) { field() += std::to_string(value); }
    void addUnsigned(uint64_t value) { field() += std::to_string(value); }
    template <std::unsigned_integral Arc>
    void addOid(std::span<const Arc> arcs)
    {
        field() += dottedOid(arcs);
    }
    // 8-bit text, copied up to its first NUL; "^", CR and LF become spaces.
    // Inline, by table and without a branch: every trap's texts pass here.
    void addText(std::string_view bytes)
    {
        const std::string_view text = bytes.substr(0, bytes.find('\0'));
        std::string &out = field();
        const size_t start = out.size();
        out.resize(start + text.size());
        // From the source bytes, not read back from `out` just after copying.
        char *to = out.data() + start;
        for (const char c : text)
            *to++ = kTrapTextByte[uint8_t(c)];
    }
    // A value without a text form (NULL, an SNMP exception) keeps its place.
    void addEmpty() { field(); }

    const std::string &text() const { return m_text; }
    // The text itself, for a caller that is done with the builder.
    std::string take() && { return std::move(m_text); }

private:
    std::string &field()
    {
        m_text += '^';
        return m_text;
    }

    std::string m_text;
};

} // namespace snmplib
