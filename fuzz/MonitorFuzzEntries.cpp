#include "fuzz/MonitorFuzzEntries.h"

#include "monitor/core/CfgData.h"
#include "monitor/core/MonitorPipeDispatch.h"

#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <memory>

void FuzzCfgFile(const uint8_t *data, size_t size)
{
    CCfgData cfg([](UINT id) { return QString::number(id); });
    if (cfg.LoadBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))) != CfgFileStatus::Loaded
        || cfg.m_dwKey != CFG_KEY || cfg.m_dwVersion != CFG_VERSION)
        return;
    // Whatever was accepted saves to a file that loads back to the same bytes.
    const QByteArray saved = cfg.SaveBytes();
    CCfgData again([](UINT) { return QString(); });
    if (again.LoadBytes(saved) != CfgFileStatus::Loaded || again.SaveBytes() != saved)
        std::abort();
}

void FuzzMonitorPipeRead(const uint8_t *data, size_t size)
{
    // An exact-size copy, so a read past the input shows under ASan.
    std::unique_ptr<char[]> input(new char[size ? size : 1]);
    if (size)
        std::memcpy(input.get(), data, size);
    MonitorPipeDispatch dispatch;
    dispatch.Dispatch(input.get(), size, [](const MonitorPipeEvent &) {});
}
