#include "platform/core/SerialPorts.h"

#include "platform/core/RegKey.h"
#include "platform/core/Registry.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <iterator>
#include <sys/stat.h>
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

bool isFolder(const QString &path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The machine's serial devices of the three kinds, each kind by number,
// from one reading of /dev that matches the names by hand: a name pattern
// would be compiled anew at every probe.
QStringList machineDevices()
{
    const QString dev = QStringLiteral("/dev/");
    const QLatin1StringView prefixes[] = {QLatin1StringView("ttyUSB"), QLatin1StringView("ttyACM"),
                                          QLatin1StringView("ttyS")};
    std::vector<std::pair<int, QString>> numbered[std::size(prefixes)];
    DIR *listing = ::opendir("/dev");
    if (!listing)
        return {};
    while (const dirent *entry = ::readdir(listing)) {
        const QString name = QFile::decodeName(entry->d_name);
        for (size_t kind = 0; kind < std::size(prefixes); ++kind) {
            if (!name.startsWith(prefixes[kind], Qt::CaseInsensitive))
                continue;
            bool ok = false;
            const int n = name.mid(prefixes[kind].size()).toInt(&ok);
            // Links are followed, and folders are no devices.
            const bool folder = entry->d_type == DT_DIR
                || ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) && isFolder(dev + name));
            if (ok && !folder)
                numbered[kind].emplace_back(n, dev + name);
        }
    }
    ::closedir(listing);
    QStringList devices;
    for (auto &kind : numbered) {
        std::sort(kind.begin(), kind.end());
        for (const auto &[n, path] : kind)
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
