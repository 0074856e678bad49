/*
 * Builds SNMPv1/v2c GET and SET datagrams into a caller's buffer. Each builder makes its varbinds
 * with varbind(), which names a column plus row index through oidWithIndex. It then hands them to
 * writeMessage, which nests the PDU, community and version inside the outer SEQUENCE and copies
 * the result out. Each layer returns an empty array or 0 when AppendBerElement refuses an element,
 * so one failure at any depth makes the builder return 0. OidTableFromText gives the table form
 * that every builder takes for a column.
 */
#include "engine/SnmpRequestPdus.h"

#include "engine/Ber.h"
#include "engine/SnmpMessage.h"
#include "platform/core/AnsiCodePage.h"

#include <QByteArray>
#include <QList>

#include <arpa/inet.h>
#include <cstring>

namespace {

QByteArray oidWithIndex(OidTable table, uint8_t index)
{
    QByteArray name;
    // The first two arcs 1.3 always encode as the single content byte 0x2B, so the table form
    // omits it and it is put back here.
    name.append(char(0x2B));
    name.append(reinterpret_cast<const char *>(table.data()), qsizetype(table.size()));
    // The row index becomes the last arc as one byte.
    name.append(char(index));
    return name;
}

QByteArray integerValue(uint8_t value)
{
    // An INTEGER with one content byte, used for the version and for the type and severity values.
    return QByteArray("\x02\x01", 2) + char(value);
}

// One varbind, or empty when it does not fit a short-form length.
QByteArray varbind(OidTable table, uint8_t index, const QByteArray &value)
{
    QByteArray body;
    if (!AppendBerElement(body, BER_OID, oidWithIndex(table, index)))
        return {};
    body.append(value);
    QByteArray out;
    // The varbind's SEQUENCE must also fit a short-form length, so a long value fails here even
    // when its OID fitted.
    if (!AppendBerElement(out, BER_SEQUENCE, body))
        return {};
    return out;
}

int writeMessage(std::span<uint8_t> buffer, int versionKind, const QString &community, uint8_t pduTag,
                 uint8_t index, const std::vector<QByteArray> &varbinds)
{
    if (versionKind != SNMP_VERSION_KIND_V1 && versionKind != SNMP_VERSION_KIND_V2C)
        return 0;
    QByteArray list;
    for (const QByteArray &one : varbinds) {
        // An empty entry means varbind() failed, so the whole message is given up rather than sent
        // short of a varbind.
        if (one.isEmpty())
            return 0;
        list.append(one);
    }
    QByteArray pdu;
    // Request id: an INTEGER with two content bytes, a zero then the index, so row 3 gives id 3;
    // the leading zero keeps an index of 128 or more positive.
    pdu.append(QByteArray("\x02\x02\x00", 3) + char(index));
    // Error status and error index, both INTEGER 0.
    pdu.append(QByteArray("\x02\x01\x00\x02\x01\x00", 6));
    if (!AppendBerElement(pdu, BER_SEQUENCE, list))
        return 0;
    QByteArray message;
    // Version kind 1 is written as 0 and kind 2 as 1.
    message.append(integerValue(uint8_t(versionKind - 1)));
    if (!AppendBerElement(message, BER_OCTET_STRING, platform::toAnsi(community))
        || !AppendBerElement(message, pduTag, pdu))
        return 0;
    QByteArray whole;
    // The buffer size is checked only against the finished message; nothing is copied into a
    // buffer that is too small.
    if (!AppendBerElement(whole, BER_SEQUENCE, message) || size_t(whole.size()) > buffer.size())
        return 0;
    std::memcpy(buffer.data(), whole.constData(), size_t(whole.size()));
    return int(whole.size());
}

QByteArray addressTextValue(const QString &localAddress)
{
    QByteArray value;
    if (!AppendBerElement(value, BER_OCTET_STRING, platform::toAnsi(localAddress)))
        return {};
    return value;
}

} // namespace

std::vector<uint8_t> OidTableFromText(const char *dotted)
{
    const QList<QByteArray> arcs = QByteArray(dotted).split('.');
    // Text with fewer than three arcs or not starting 1.3 gives an empty table.
    if (arcs.size() < 3 || arcs[0] != "1" || arcs[1] != "3")
        return {};
    std::vector<uint8_t> table;
    for (qsizetype k = 2; k < arcs.size(); ++k) {
        uint32_t arc = arcs[k].toUInt();
        // Five 7-bit groups cover the 32 bits of an arc.
        uint8_t septets[5];
        int count = 0;
        // Each arc is cut into 7-bit groups, lowest first, then written highest first with the
        // high bit set on all but the last; arc 2468 is 19*128+36, giving 0x93 0x24.
        do {
            septets[count++] = arc & 0x7F;
            arc >>= 7;
        } while (arc);
        while (count > 1)
            table.push_back(septets[--count] | 0x80);
        table.push_back(septets[0]);
    }
    return table;
}

int BuildSnmpGetPdu(std::span<uint8_t> buffer, const QString &community, OidTable oid, uint8_t index,
                    int versionKind)
{
    return writeMessage(buffer, versionKind, community, SNMP_PDU_GET, index,
                        {varbind(oid, index, QByteArray("\x05\x00", 2))});
}

int BuildTrapReceiverSetPdu(std::span<uint8_t> buffer, const QString &modelCode, const QString &firmware,
                            const QString &community, OidTable addressOid, OidTable typeOid,
                            OidTable severityOid, uint8_t index, int versionKind,
                            const QString &localAddress)
{
    QByteArray address;
    // Only this model, with firmware lacking "v6.", gets the four binary bytes of an IPv4 address;
    // text that inet_pton cannot read as IPv4 fails the build.
    if (modelCode == QLatin1String("21020001") && !firmware.contains(QLatin1String("v6."))) {
        in_addr parsed{};
        if (inet_pton(AF_INET, localAddress.toLatin1().constData(), &parsed) != 1)
            return 0;
        address = QByteArray("\x40\x04", 2) + QByteArray(reinterpret_cast<const char *>(&parsed), 4);
    } else {
        address = addressTextValue(localAddress);
    }
    // Catches addressTextValue's failure when the address text needs a long-form length.
    if (address.isEmpty())
        return 0;
    // A varbind that fails to build is left empty here and rejected by writeMessage.
    std::vector<QByteArray> varbinds{varbind(addressOid, index, address), varbind(typeOid, index, integerValue(2))};
    // An empty severity table leaves a two-varbind SET.
    if (!severityOid.empty())
        varbinds.push_back(varbind(severityOid, index, integerValue(1)));
    return writeMessage(buffer, versionKind, community, SNMP_PDU_SET, index, varbinds);
}

int BuildReceiverAddressSetPdu(std::span<uint8_t> buffer, const QString &, const QString &,
                               const QString &community, OidTable addressOid, uint8_t index,
                               int versionKind, const QString &localAddress)
{
    // The address here is always text, whatever the model, unlike the three-varbind SET.
    const QByteArray address = addressTextValue(localAddress);
    if (address.isEmpty())
        return 0;
    return writeMessage(buffer, versionKind, community, SNMP_PDU_SET, index,
                        {varbind(addressOid, index, address)});
}

int BuildReceiverTypeSetPdu(std::span<uint8_t> buffer, const QString &, const QString &,
                            const QString &community, OidTable typeOid, uint8_t index, int versionKind)
{
    return writeMessage(buffer, versionKind, community, SNMP_PDU_SET, index,
                        {varbind(typeOid, index, integerValue(2))});
}

int BuildReceiverSeveritySetPdu(std::span<uint8_t> buffer, const QString &, const QString &,
                                const QString &community, OidTable severityOid, uint8_t index,
                                int versionKind)
{
    return writeMessage(buffer, versionKind, community, SNMP_PDU_SET, index,
                        {varbind(severityOid, index, integerValue(1))});
}
