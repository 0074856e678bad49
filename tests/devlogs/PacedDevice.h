#pragma once
// A device's web server (scripts/paced_pages.py) whose pages the test can
// have sent slowly, broken off or stalled part-way, as a slow or failing
// device sends them. Runs in the test's namespace, on port 80.
#include "LogWorld.h"
#include "tests/harness/PortWait.h"
#include "tests/harness/Process.h"
#include "tests/harness/Scripts.h"
#include "tests/harness/TempDir.h"

#include <QDateTime>
#include <memory>
#include <string>

namespace devlogstest {

class PacedDevice
{
public:
    explicit PacedDevice(const std::string &address) : m_address(address)
    {
        harness::Process::Options process;
        process.name = "paced pages " + address;
        process.argv = {harness::kPython, "-u", harness::scriptPath("paced_pages.py"), address, "80", m_dir.path()};
        m_server = std::make_unique<harness::Process>(process);
        m_server->waitUntil([&] { return harness::portIsBound(harness::Protocol::Tcp, address, 80, 0, m_server->pid()); },
                            "listen on " + address + ":80");
    }

    void serve(const DevicePages &pages)
    {
        put("PageLogData.csv", pages.data);
        put("PageLogExtData.csv", pages.extended);
        put("PageLogEvent.csv", pages.events);
        put("PageLogAgent.csv", pages.agent);
    }
    void put(const std::string &page, const std::string &content) { m_dir.write(path(page), content); }
    // Every answer of the page comes at this many bytes a second.
    void pace(const std::string &page, int bytesPerSecond) { m_dir.write(path(page) + ".pace", std::to_string(bytesPerSecond)); }
    // Every answer of the page comes in bursts of `bytes`, `seconds` apart.
    void burst(const std::string &page, int bytes, double seconds)
    {
        m_dir.write(path(page) + ".burst", std::to_string(bytes) + ' ' + std::to_string(seconds));
    }
    // Every answer of the page goes without its length: it ends where the
    // device closes the connection.
    void noLength(const std::string &page) { m_dir.write(path(page) + ".nolength", ""); }
    // Every answer of the page tells `bytes` as its length, and sends its
    // whole body all the same.
    void tellLength(const std::string &page, size_t bytes) { m_dir.write(path(page) + ".length", std::to_string(bytes)); }
    // Every answer of the page is HTTP/1.1 and holds the connection open once
    // its whole body is sent, until the client leaves, as a device that keeps
    // its connections alive whatever the client asks.
    void holdOpen(const std::string &page) { m_dir.write(path(page) + ".linger", ""); }
    // The next answer of the page breaks off after `bytes` of its body.
    void cutOnce(const std::string &page, size_t bytes) { m_dir.write(path(page) + ".cut", std::to_string(bytes)); }
    // The next answer of the page stops after `bytes` and holds the line.
    void stallOnce(const std::string &page, size_t bytes) { m_dir.write(path(page) + ".stall", std::to_string(bytes)); }

    // How often the page was asked for.
    int asks(const std::string &page) const
    {
        const std::string log = m_server->output();
        const std::string line = "GET /" + path(page) + " ";
        int count = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++count;
        return count;
    }

private:
    static std::string path(const std::string &page) { return "Page/Page/" + page; }

    std::string m_address;
    harness::TempDir m_dir;
    std::unique_ptr<harness::Process> m_server;
};

// A data page of at least `bytes`, its rows a minute apart up to 05/03/2026
// 06:59, and the last row as the adapters' kept file holds it.
struct LongDataPage
{
    std::string page;
    int rows = 0;
    QByteArray lastKeptRow;
};

inline LongDataPage longDataPage(size_t bytes)
{
    const std::string head = pageLines({QStringLiteral("UPS Data Log"),
                                        QStringLiteral("Date,Time,Input Voltage PHASE R,Output Voltage PHASE R,Output Load,"
                                                       "Battery Capacity,UPS Temperature,Input Frequency,Battery Runtime"),
                                        QStringLiteral("units")});
    const int rows = int((bytes - head.size()) / 47) + 1; // each row is 47 bytes with its line end
    const QDateTime last(QDate(2026, 3, 5), QTime(6, 59));
    LongDataPage result;
    result.page = head;
    result.rows = rows;
    for (int i = rows - 1; i >= 0; --i) {
        const QByteArray when = last.addSecs(-60 * i).toString(QStringLiteral("dd/MM/yyyy,HH:mm:ss")).toLatin1();
        const QByteArray load = QByteArray::number(10 + i % 90);
        result.page += (when + ",230,231," + load + ",100,25,50.0,90\r\n").toStdString();
        if (i == 0)
            result.lastKeptRow = when + ",230,,,231,,," + load + ",100,25,50.0,90,,\r\n";
    }
    return result;
}

// Serves an adapter's four pages, its data page 296 kB long and sent at
// 8 kB/s (37 s, longer than a fixed cap of 30 s on a transfer would allow),
// its events page with one row, "On battery".
inline LongDataPage serveSlowDataPage(PacedDevice &device)
{
    LongDataPage data = longDataPage(296 * 1024);
    DevicePages pages = adapterPages({}, {QStringLiteral("05/03/2026,06:59:00,On battery")});
    pages.data = data.page;
    device.serve(pages);
    device.pace("PageLogData.csv", 8 * 1024);
    return data;
}

} // namespace devlogstest
