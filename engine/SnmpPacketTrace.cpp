/*
 * Turns a raw SNMP datagram into a one-line text and writes it to the SNMP trace category.
 * SnmpPacketSummary parses the bytes with ParseSnmpMessage, then builds the line from the PDU's
 * name, its header fields and each varbind. The helpers in the anonymous namespace render tags,
 * OIDs and values for it. The community is parsed but never put into the text. TraceSnmpPacket
 * puts the direction and peer before that summary.
 */
#include "engine/SnmpPacketTrace.h"

#include "engine/Ber.h"
#include "engine/SnmpMessage.h"
#include "platform/core/Trace.h"

#include <QStringList>

namespace {

QString pduName(uint8_t tag)
{
    switch (tag) {
    case SNMP_PDU_GET: return QStringLiteral("GetRequest");
    case SNMP_PDU_RESPONSE: return QStringLiteral("Response");
    case SNMP_PDU_SET: return QStringLiteral("SetRequest");
    case SNMP_PDU_TRAP_V1: return QStringLiteral("Trap-v1");
    case SNMP_PDU_INFORM: return QStringLiteral("InformRequest");
    case SNMP_PDU_TRAP_V2: return QStringLiteral("Trap-v2");
    // Unknown tags show as two lowercase hex digits, so tag 0xA5 gives "PDU 0xa5".
    default: return QStringLiteral("PDU 0x%1").arg(tag, 2, 16, QLatin1Char('0'));
    }
}

QString oidText(const QByteArray &content)
{
    const auto arcs = ReadBerOid(content);
    // A name that ReadBerOid cannot decode is marked rather than dropped, so its varbind still
    // appears in the line.
    if (!arcs)
        return QStringLiteral("(broken OID)");
    QStringList parts;
    for (const uint64_t arc : *arcs)
        parts << QString::number(arc);
    return parts.join(QLatin1Char('.'));
}

QString valueText(const SnmpVarbind &v)
{
    switch (v.valueTag) {
    case BER_INTEGER: {
        int64_t number = 0;
        const BerElement element{v.valueTag, reinterpret_cast<const uint8_t *>(v.value.constData()),
                                 size_t(v.value.size())};
        // A content that ReadBerSigned rejects still yields a marker instead of a number, keeping
        // the varbind in the trace.
        return ReadBerSigned(element, number) ? QString::number(number) : QStringLiteral("INTEGER ?");
    }
    case BER_OCTET_STRING: return QLatin1Char('"') + SnmpValueText(v) + QLatin1Char('"');
    case BER_NULL: return QStringLiteral("NULL");
    case BER_OID: return oidText(v.value);
    case BER_IPADDRESS:
        // Only a four-byte value is shown dotted; any other length breaks out to the generic
        // tag-and-size text at the end.
        if (v.value.size() == 4)
            return QStringLiteral("%1.%2.%3.%4")
                .arg(uint8_t(v.value[0]))
                .arg(uint8_t(v.value[1]))
                .arg(uint8_t(v.value[2]))
                .arg(uint8_t(v.value[3]));
        break;
    case SNMP_NO_SUCH_OBJECT: return QStringLiteral("noSuchObject");
    case SNMP_NO_SUCH_INSTANCE: return QStringLiteral("noSuchInstance");
    case SNMP_END_OF_MIB_VIEW: return QStringLiteral("endOfMibView");
    default: break;
    }
    // Every tag without its own case ends here as its hex tag and byte count, e.g. "tag 0x46, 5
    // bytes".
    return QStringLiteral("tag 0x%1, %2 bytes").arg(v.valueTag, 2, 16, QLatin1Char('0')).arg(v.value.size());
}

} // namespace

QString SnmpPacketSummary(const uint8_t *data, size_t size)
{
    const auto message = ParseSnmpMessage(data, size);
    // A datagram that does not parse is still traced, by its size alone.
    if (!message)
        return QStringLiteral("%1 bytes, no readable SNMP message").arg(size);
    QString text = QStringLiteral("version %1 %2").arg(message->version).arg(pduName(message->pduTag));
    // A v1 trap carries enterprise and trap numbers in place of a request id and error fields, so
    // the header part depends on the PDU tag.
    if (message->pduTag == SNMP_PDU_TRAP_V1)
        text += QStringLiteral(" enterprise %1 generic %2 specific %3")
                    .arg(oidText(message->enterprise))
                    .arg(message->genericTrap)
                    .arg(message->specificTrap);
    else
        text += QStringLiteral(" id %1 error %2/%3")
                    .arg(message->requestId)
                    .arg(message->errorStatus)
                    .arg(message->errorIndex);
    // Varbinds follow in message order as name=value pairs separated by spaces.
    for (const SnmpVarbind &v : message->varbinds)
        text += QLatin1Char(' ') + oidText(v.name) + QLatin1Char('=') + valueText(v);
    return text;
}

void TraceSnmpPacket(const char *direction, const QString &peer, const uint8_t *data, size_t size)
{
    // The summary is made only while the area's traces are on.
    qCDebug(platform::lcSnmp).noquote() << direction << peer << SnmpPacketSummary(data, size);
}
