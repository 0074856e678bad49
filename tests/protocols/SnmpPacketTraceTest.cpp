// Traced SNMP packets show what was asked and answered, never the community.
#include "Corpus.h"
#include "engine/SnmpPacketTrace.h"
#include "engine/SnmpRequestPdus.h"
#include "tests/core/TraceCapture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

const std::array<uint8_t, 6> kSysName{0x06, 0x01, 0x02, 0x01, 0x01, 0x05};
const std::array<uint8_t, 15> kAddressColumn{0x06, 0x01, 0x04, 0x01, 0x82, 0xA6, 0x1E, 0x01,
                                             0x02, 0x01, 0x01, 0x0A, 0x19, 0x01, 0x02};

TEST(SnmpPacketTrace, SummariesLeaveTheCommunityOut)
{
    // This community appears nowhere else in the packets, so finding it in a summary can only mean
    // the summary copied it.
    const QString community = QStringLiteral("Wr1te-S3cret");
    std::array<uint8_t, 256> get{}, set{};
    const int getLength = BuildSnmpGetPdu(get, community, kSysName, 0, 1);
    // Empty model and firmware are passed, which the one-varbind address SET does not use. The
    // summary below shows its address as quoted text.
    const int setLength = BuildReceiverAddressSetPdu(set, {}, {}, community, kAddressColumn, 3, 2,
                                                     QStringLiteral("198.18.0.1"));
    const QByteArray reply = corpusFile(QStringLiteral("snmp_reply"), QStringLiteral("snmpd_v2c_sysname.bin"));
    const QByteArray trap = corpusFile(QStringLiteral("trap"), QStringLiteral("v1_ats_text.bin"));
    const struct
    {
        QString summary;
        QString expected;
    } cases[] = {
        {SnmpPacketSummary(get.data(), size_t(getLength)),
         QStringLiteral("version 0 GetRequest id 0 error 0/0 1.3.6.1.2.1.1.5.0=NULL")},
        {SnmpPacketSummary(set.data(), size_t(setLength)),
         QStringLiteral("version 1 SetRequest id 3 error 0/0 1.3.6.1.4.1.37662.1.2.1.1.10.25.1.2.3=\"198.18.0.1\"")},
        {SnmpPacketSummary(bytesOf(reply), size_t(reply.size())),
         QStringLiteral("version 1 Response id 0 error 0/0 1.3.6.1.2.1.1.5.0=\"Device-7\"")},
        {SnmpPacketSummary(bytesOf(trap), size_t(trap.size())),
         QStringLiteral("version 0 Trap-v1 enterprise 1.3.6.1.4.1.37662.1.2.2.1.2 generic 6 specific 12 "
                        "1.3.6.1.4.1.37662.1.2.2.1.2=\"Input fail\"")},
        // What cannot be read is not shown at all: its bytes may hold a community.
        {SnmpPacketSummary(get.data(), size_t(getLength - 1)),
         QStringLiteral("%1 bytes, no readable SNMP message").arg(getLength - 1)},
    };
    // Every summary, readable or not, is also checked for "public", the community the corpus reply
    // carries.
    for (const auto &c : cases) {
        EXPECT_EQ(c.summary, c.expected);
        EXPECT_FALSE(c.summary.contains(community));
        EXPECT_FALSE(c.summary.contains(QStringLiteral("public")));
    }

    // The Qt logging rule enables debug output of the velmora.snmp category, so the trace call
    // below produces a line for the capture.
    TraceCapture capture(QStringLiteral("velmora.snmp.debug=true"));
    TraceSnmpPacket("to", QStringLiteral("127.0.0.2"), get.data(), size_t(getLength));
    // The traced line is the category, the direction word and the peer address, followed by the
    // same summary as for the GET above.
    EXPECT_EQ(capture.lines(),
              QStringList{QStringLiteral("velmora.snmp: to 127.0.0.2 version 0 GetRequest id 0 error 0/0 "
                                         "1.3.6.1.2.1.1.5.0=NULL")});
}

} // namespace
