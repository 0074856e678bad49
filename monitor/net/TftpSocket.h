#pragma once
// Reads a Fenn unit's state file "fennstate" by TFTP (port 69) and sends the
// parsed state to the owner window as WM_TFTP_REPLY. One socket serves a whole
// grid: it is re-targeted to each row in turn and replies name their sender.
#include "monitor/net/SocketMessages.h"

#include <QString>
#include <memory>

struct CInfoTFTP
{
    QString address;          // the sender: IPv4 dotted, IPv6 bracketed
    float voltage = 0.0f;     // "Voltage1"
    float current = 0.0f;     // "Current1"
    float temperature = 0.0f; // "Temp"
    float humidity = 0.0f;    // "Hum"
    int notCelsius = 0;       // 0 when the temperature's unit letter is 'C'
    int alarm1 = 0;
    int alarm2 = 0;
};

class CTftpSocket
{
public:
    CTftpSocket();
    virtual ~CTftpSocket();
    CTftpSocket(const CTftpSocket &) = delete;
    CTftpSocket &operator=(const CTftpSocket &) = delete;

    // As CSocketIPv6::Open, port 69; but an address that does not parse
    // keeps the socket, as units asked before may still answer it.
    int Open(int colonPos, const QString &address, HWND owner);
    void SendReadRequest();

protected:
    virtual void OnReceive(int errorWord);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
