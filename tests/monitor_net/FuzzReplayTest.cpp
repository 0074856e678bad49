// A short run of the socket input fuzz targets under the normal compiler.
#include "fuzz/MonitorNetFuzzEntries.h"
#include "tests/support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

using fuzzreplay::seeds;

TEST(MonitorNetFuzzReplay, SnmpReply)
{
    const std::vector<QByteArray> corpus = seeds(QStringLiteral("monitor_snmp_reply"));
    // An empty corpus would make the replay below pass without running anything, so it is refused
    // first.
    ASSERT_FALSE(corpus.empty());
    // The alphabet is given with an explicit length because it starts with \x00, which would
    // otherwise end the C string at once.
    fuzzreplay::replay(corpus, FuzzMonitorSnmpReply,
                       {.alphabet = QByteArray("\x00\x01\x02\x04\x05\x06\x2B\x30\x41\x43\x7F\x80\x81\x82\x84\xA2\xFF", 17)});
}

TEST(MonitorNetFuzzReplay, FennState)
{
    const std::vector<QByteArray> corpus = seeds(QStringLiteral("fenn_state"));
    ASSERT_FALSE(corpus.empty());
    // Here too the length is passed so that the leading \x00 is kept in the alphabet.
    fuzzreplay::replay(corpus, FuzzFennStateDatagram,
                       {.noiseMaxSize = 600, .alphabet = QByteArray("\x00\x03\x01=,-(degCVoltage1Current1TempHumalarm12.5+e", 43)});
}

} // namespace
