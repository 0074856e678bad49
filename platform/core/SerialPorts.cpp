#include "platform/core/SerialPorts.h"

#include "platform/core/RegKey.h"

#include <QDir>
#include <algorithm>
#include <optional>
#include <vector>

namespace platform {
namespace {

// The mapped path, empty when the mapping says the port does not exist;
// nothing when the port is not mapped.
std::optional<QString> mappedDevice(int number)
{
    const RegKey key(QStringLiteral("SOFTWARE\\Tollary_Velmora\\Ports"));
    return key.ReadText(QStringLiteral("COM%1").arg(number), 259 * 2);
}

QStringList machineDevices()
{
    QStringList devices;
    const QDir dev(QStringLiteral("/dev"));
    for (const QString &prefix : {QStringLiteral("ttyUSB"), QStringLiteral("ttyACM"), QStringLiteral("ttyS")}) {
        std::vector<std::pair<int, QString>> numbered;
        for (const QString &name : dev.entryList({prefix + u'*'}, QDir::System | QDir::Files)) {
            bool ok = false;
            const int n = name.mid(prefix.size()).toInt(&ok);
            if (ok)
                numbered.emplace_back(n, dev.filePath(name));
        }
        std::sort(numbered.begin(), numbered.end());
        for (const auto &[n, path] : numbered)
            devices << path;
    }
    return devices;
}

} // namespace

QString SerialPortDevices::device(int number)
{
    if (number < 1)
        return {};
    if (const std::optional<QString> mapped = mappedDevice(number))
        return *mapped;
    if (!m_machine)
        m_machine = machineDevices();
    return number <= m_machine->size() ? m_machine->at(number - 1) : QString();
}

QString serialPortDevice(int number)
{
    return SerialPortDevices().device(number);
}

} // namespace platform
