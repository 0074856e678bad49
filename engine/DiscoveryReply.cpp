/*
 * Turns one discovery datagram into its status text, then turns a text into a device candidate.
 * The text is parsed as sysinfo, then filtered by model code and by the family of the address it
 * claims.
 */
#include "engine/DiscoveryReply.h"

#include "engine/DeviceAddressText.h"
#include "engine/TftpStatusRead.h"

namespace {

constexpr size_t kShortestDatagram = 30;
constexpr qsizetype kShortestText = 30;
// Texts of 1,500 bytes and more are refused.
constexpr qsizetype kLongestText = 1499;

bool isSupportedModel(const QString &code)
{
    return code == QLatin1String("21010217") || code == QLatin1String("21080117");
}

} // namespace

std::optional<QByteArray> DiscoveryReplyText(const uint8_t *data, size_t size)
{
    if (!data || size < kShortestDatagram)
        return std::nullopt;
    // The size check above keeps size minus 4 from underflowing: a 30-byte datagram yields at most
    // 26 text bytes after the header.
    QByteArray text(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4));
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text.truncate(nul);
    if (text == "Unexpected ACK packet received.")
        return std::nullopt;
    return text;
}

std::optional<Node> DiscoveryCandidate(const QByteArray &text, bool ipv4Map)
{
    if (text.size() < kShortestText || text.size() > kLongestText)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.constData());
    const SysinfoText values = ParseSysinfo(bytes, size_t(text.size()), ipv4Map);
    if (!isSupportedModel(values.modelCode))
        return std::nullopt;
    Node node;
    node.m_cKind = NodeKind::Device;
    node.m_product.edit().m_strModel = values.modelCode;
    if (values.firmware)
        node.m_product.edit().m_strFirmware = *values.firmware;
    if (values.mac)
        node.m_strMac = *values.mac;
    // The address is checked last, so a matching model with no address, or with an address of the
    // other family, still gives nothing.
    if (!values.address || !IsAddressLiteralOf(*values.address, ipv4Map))
        return std::nullopt;
    node.m_strIP = *values.address;
    return node;
}
