#include "platform/core/SerialPorts.h"

#include "platform/core/RegKey.h"
#include "platform/core/Registry.h"

#include <QDir>
#include <algorithm>
#include <optional>
#include <vector>

namespace platform {
namespace {

const QString kPortsKey = QStringLiteral("SOFTWARE\\Tollary_Velmora\\Ports");

RegistryKey portMapping()
{
    RegistryKey mapping;
    if (RegQueryKeyValues(HKEY_LOCAL_MACHINE, kPortsKey, &mapping) != ERROR_SUCCESS)
        mapping.values.clear();
    return mapping;
}

// The machine's serial devices of the three kinds, from one listing of /dev.
QStringList machineDevices()
{
    const QString prefixes[] = {QStringLiteral("ttyUSB"), QStringLiteral("ttyACM"), QStringLiteral("ttyS")};
    QStringList filters;
    for (const QString &prefix : prefixes)
        filters << prefix + u'*';
    const QDir dev(QStringLiteral("/dev"));
    const QStringList names = dev.entryList(filters, QDir::System | QDir::Files);
    QStringList devices;
    for (const QString &prefix : prefixes) {
        std::vector<std::pair<int, QString>> numbered;
        for (const QString &name : names) {
            if (!name.startsWith(prefix, Qt::CaseInsensitive))
                continue;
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
    if (!m_mapping)
        m_mapping = portMapping();
    // An empty text says the port does not exist.
    const RegistryValue *value = m_mapping->findValue(QStringLiteral("COM%1").arg(number));
    if (const std::optional<QString> mapped = RegValueText(value, 259 * 2))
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
