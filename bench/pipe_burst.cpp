// The device monitor asks for every device: the console answers with a burst
// of 1024 REPLY_ONE_DEVICE_INFO messages, written without waiting, while
// the monitor's reader takes them. Measures the whole burst, written and read.
#include "engine/PipeCommands.h"
#include "engine/PipeRecords.h"
#include "platform/core/NamedPipe.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <thread>

namespace {

constexpr int kDevices = 1024;

void BM_ReplyAllDeviceInfoBurst(benchmark::State &state)
{
    QTemporaryDir folder;
    qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
    platform::NamedPipe console;
    platform::NamedPipe monitor;
    if (!console.create(QStringLiteral("Velmora"))) {
        state.SkipWithError("no pipe");
        return;
    }
    std::thread accept([&] { console.connect(); });
    monitor.open(QStringLiteral("Velmora"));
    accept.join();

    PipeDeviceRecord record = MakePipeDeviceRecord();
    SetPipeText(record.ipc_szIP, QStringLiteral("2001:db8::1"));
    char message[PIPE_MAX_MESSAGE];
    const size_t size = BuildPipeMessage(message, PIPE_REPLY_ONE_DEVICE_INFO, &record);
    int lost = 0;
    for (auto _ : state) {
        // The reader stops at the one-byte message that closes the burst.
        std::thread reader([&] {
            char buffer[PIPE_READ_BUFFER];
            while (monitor.read(buffer, sizeof buffer) > 1) {
            }
        });
        for (int i = 0; i < kDevices; ++i)
            lost += !console.write(message, size);
        console.write("", 1);
        reader.join();
    }
    state.counters["lost"] = lost;
    state.SetItemsProcessed(state.iterations() * kDevices);
}

} // namespace

BENCHMARK(BM_ReplyAllDeviceInfoBurst)->Unit(benchmark::kMillisecond);
