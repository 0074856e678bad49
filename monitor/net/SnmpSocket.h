#pragma once
// The device monitor's SNMP client for one device: one UDP socket aimed at the
// device's port 161, GetRequest and SetRequest messages of SNMPv1 and SNMPv2c,
// SNMPv3 GETs handed to the SNMP library, and each accepted reply sent to the
// owner window as WM_SNMP_REPLY. Everything runs on the user-interface thread.
#include "monitor/net/SnmpReply.h"
#include "monitor/net/SocketMessages.h"

#include <QString>
#include <cstdint>
#include <memory>

class SocketNotifyWindow;

class CSocketIPv6
{
public:
    CSocketIPv6();
    virtual ~CSocketIPv6();
    CSocketIPv6(const CSocketIPv6 &) = delete;
    CSocketIPv6 &operator=(const CSocketIPv6 &) = delete;

    // colonPos: the position of the first ':' in `address`, -1 for IPv4.
    // 1 when the socket is open and aimed at `address`, port 161; 0 when the
    // address does not parse for that family or the socket cannot be made.
    // Open again with the same address keeps the socket and takes the read
    // community and SNMPv3 settings given; with another address it re-targets
    // the socket (a new one for the other family) and forgets the requests
    // sent to the old address. An address that does not parse closes it.
    int Open(int colonPos, const QString &address, const QString &readCommunity, HWND owner,
             const QString &v3User, const QString &v3AuthPassword, const QString &v3PrivPassword, int v3Number1,
             int v3Number2, int v3Number3, int v3Number4, int v3Number5);
    // Closes the socket; the next Open makes a new one.
    void Close();
    bool IsOpen() const;
    const QString &Address() const;

    // `oid` is the OID's BER body without its first byte 0x2B. Mode 1 SNMPv1,
    // 2 SNMPv2c, 3 SNMPv3 (handed to the SNMP library; no reply comes back
    // through this socket), anything else sends nothing.
    void SendSnmpGetText(const uint8_t *oid, int length, int mode);
    // The OID with `arc` appended; the request id's low byte is `arc`.
    void SendSnmpGet(const uint8_t *oid, int length, uint8_t arc, int mode);
    // The OID with `arc1` and `arc2` appended; the request id's low byte is `arc2`.
    void SendSnmpGetIndexed2(const uint8_t *oid, int length, uint8_t arc1, uint8_t arc2, int mode);

    void SetWriteCommunity(const QString &community);
    void SetSetValues(int first, int second, int third, int fourth);
    // One SetRequest of four INTEGER varbinds holding the stored SET values.
    void SendSnmpSet(const uint8_t *oid1, int length1, const uint8_t *oid2, int length2, const uint8_t *oid3,
                     int length3, const uint8_t *oid4, int length4, uint8_t requestId, int mode);

protected:
    // Called for each readable-socket notification.
    virtual void OnReceive(int errorWord);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
