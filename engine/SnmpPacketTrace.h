#pragma once
// Developer traces of the console's SNMP packets (velmora.snmp). A packet is
// traced as its decoded fields and never as bytes: its community is a
// password, and the summary leaves it out.
#include <QString>
#include <cstddef>
#include <cstdint>

// Version, PDU, request id, error status and index (or a v1 trap's numbers)
// and each varbind's name and value; the community is not among them.
QString SnmpPacketSummary(const uint8_t *data, size_t size);

// One trace line for a packet sent to or received from `peer`, when the
// area's traces are on.
void TraceSnmpPacket(const char *direction, const QString &peer, const uint8_t *data, size_t size);
