// Decoding one typical GET reply and one SNMPv2c trap: the console's own
// reader beside net-snmp's parser (community header, then snmp_pdu_parse)
// on the same bytes. The GET reply is read both in place (what the
// console's GET uses) and into the owning message (table walks and SETs).
// At the end each read of the console is set beside net-snmp's on the same
// bytes, with the ratio it is to reach.
#include "engine/FamilyTrapText.h"
#include "engine/SnmpMessage.h"

#include <benchmark/benchmark.h>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/snmp_impl.h>

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// snmpd's answer to the sysName GET, and snmptrap's ATS trap with one text.
const QByteArray kGetReply = QByteArray::fromHex(
    "302e02010004067075626c6963a2210201000201000201003016301406082b0601020101050004084465766963652d37");
const QByteArray kTrap = QByteArray::fromHex(
    "306702010104067075626c6963a75a02046f1f8153020100020100304c300d06082b06010201010300430164301d060a2b06010603010104"
    "0100060f2b0601040182a61e0102020102000c301c060e2b0601040182a61e010202010209040a496e707574206661696c");

const uint8_t *bytes(const QByteArray &data) { return reinterpret_cast<const uint8_t *>(data.constData()); }

void OwnGetReply(benchmark::State &state)
{
    SnmpMessageView reply;
    for (auto _ : state) {
        if (!ReadSnmpMessage(bytes(kGetReply), size_t(kGetReply.size()), reply))
            state.SkipWithError("refused the reply");
        benchmark::DoNotOptimize(SnmpReplyText(reply));
    }
}

void OwnGetReplyOwned(benchmark::State &state)
{
    for (auto _ : state) {
        const auto reply = ParseSnmpMessage(bytes(kGetReply), size_t(kGetReply.size()));
        benchmark::DoNotOptimize(SnmpReplyText(*reply));
    }
}

void OwnTrap(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeTrapPdu(bytes(kTrap), size_t(kTrap.size())));
}

// net-snmp: the message header, then the PDU into a fresh netsnmp_pdu.
void NetSnmp(benchmark::State &state, const QByteArray &message)
{
    QByteArray copy = message;
    for (auto _ : state) {
        size_t length = size_t(copy.size());
        u_char community[64];
        size_t communityLength = sizeof community;
        long version = 0;
        u_char *pduStart = snmp_comstr_parse(reinterpret_cast<u_char *>(copy.data()), &length, community,
                                             &communityLength, &version);
        netsnmp_pdu *pdu = snmp_pdu_create(0);
        const int failed = pduStart ? snmp_pdu_parse(pdu, pduStart, &length) : 1;
        if (failed)
            state.SkipWithError("net-snmp refused the message");
        benchmark::DoNotOptimize(pdu->variables);
        snmp_free_pdu(pdu);
    }
}

void NetSnmpGetReply(benchmark::State &state) { NetSnmp(state, kGetReply); }
void NetSnmpTrap(benchmark::State &state) { NetSnmp(state, kTrap); }

BENCHMARK(OwnGetReply);
BENCHMARK(OwnGetReplyOwned);
BENCHMARK(NetSnmpGetReply);
BENCHMARK(OwnTrap);
BENCHMARK(NetSnmpTrap);

// How many times net-snmp's time each read of the console is to take at most.
constexpr double kGoalRatio = 5.0;

// Keeps each benchmark's CPU time per read (the median where repeated) as
// the console shows it.
class TimesReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (!run.error_occurred
                && (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
                m_nanoseconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }

    void printRatio(const char *what, const std::string &own, const std::string &theirs) const
    {
        const auto ours = m_nanoseconds.find(own);
        const auto reference = m_nanoseconds.find(theirs);
        if (ours == m_nanoseconds.end() || reference == m_nanoseconds.end() || ours->second <= 0)
            return;
        std::printf("%s: %.0f ns against net-snmp's %.0f ns, %.1fx (goal %.0fx or more)\n", what, ours->second,
                    reference->second, reference->second / ours->second, kGoalRatio);
    }

private:
    std::map<std::string, double> m_nanoseconds;
};

// Unless told otherwise, each read is timed seven times, the runs of all
// reads shuffled together, and the medians set side by side: on a shared
// machine a load that comes and goes then falls on both sides alike.
std::vector<char *> withSteadyRuns(int argc, char **argv)
{
    static char repetitions[] = "--benchmark_repetitions=7";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> args(argv, argv + argc);
    const bool chosen = std::any_of(args.begin() + 1, args.end(), [](const char *arg) {
        return std::string_view(arg).starts_with("--benchmark_repetitions");
    });
    if (!chosen) {
        args.push_back(repetitions);
        args.push_back(interleaving);
    }
    args.push_back(nullptr);
    return args;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> args = withSteadyRuns(argc, argv);
    argc = int(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("GET reply read in place", "OwnGetReply", "NetSnmpGetReply");
    reporter.printRatio("v2c trap", "OwnTrap", "NetSnmpTrap");
    benchmark::Shutdown();
    return 0;
}
