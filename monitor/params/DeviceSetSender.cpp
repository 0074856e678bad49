/*
 * Sends a list of SET requests to one device row after checking its version, write community and
 * address, and returns the outcome. SetReport gathers the outcomes the operator should see into
 * warning lines and shows them in one message box.
 */
#include "monitor/params/DeviceSetSender.h"

#include "monitor/core/DeviceData.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/net/SnmpSocket.h"
#include "platform/core/Trace.h"
#include "platform/framework/WinApp.h"

namespace {

// Every SET goes out with this same request id.
constexpr uint8_t kRequestId = 1;
// The socket refuses OIDs shorter than this, and addresses shorter than "1.1.1.1".
constexpr int kMinAddress = 7;

const uint8_t *bytes(const QByteArray &oid)
{
    return reinterpret_cast<const uint8_t *>(oid.constData());
}

} // namespace

SetOutcome SendDeviceSets(CSocketIPv6 &socket, HWND owner, const CDeviceData &device,
                          const std::vector<SnmpSetRequest> &requests)
{
    // Version 3 is checked first so that it gets its own outcome instead of NotSent.
    if (device.m_nSNMP == 3) {
        qCInfo(platform::lcSnmp) << "no SET over SNMPv3 to" << device.m_strIP;
        return SetOutcome::NotOverV3;
    }
    if (device.m_nSNMP != 1 && device.m_nSNMP != 2) {
        qCInfo(platform::lcSnmp) << "no SET to" << device.m_strIP << "of SNMP version" << device.m_nSNMP;
        return SetOutcome::NotSent;
    }
    if (!FitsSetRequest(device.m_strWriteCommunity)) {
        qCWarning(platform::lcSnmp) << "write community of" << device.m_strIP << "too long for a SET";
        return SetOutcome::CommunityTooLong;
    }
    // An address that is too short skips Open altogether; Open takes the read community, and the
    // write community is set only afterwards.
    if (device.m_strIP.size() < kMinAddress
        || !socket.Open(int(device.m_strIP.indexOf(u':')), device.m_strIP, device.m_strReadCommunity, owner,
                        device.m_strV3User, device.m_strV3AuthPass, device.m_strV3PrivPass, device.m_nV3Setting1,
                        device.m_nV3Setting2, device.m_nV3Setting3, device.m_nV3Setting4, device.m_nV3Setting5)) {
        qCWarning(platform::lcSnmp) << "no SET to" << device.m_strIP << ": the address does not open";
        return SetOutcome::NotSent;
    }
    socket.SetWriteCommunity(device.m_strWriteCommunity);
    // Each request carries four OID and value pairs in one SET, sent with the row's version 1 or
    // 2. An empty list sends nothing but still returns Sent.
    for (const SnmpSetRequest &r : requests) {
        socket.SetSetValues(r.values[0], r.values[1], r.values[2], r.values[3]);
        socket.SendSnmpSet(bytes(r.oids[0]), int(r.oids[0].size()), bytes(r.oids[1]), int(r.oids[1].size()),
                           bytes(r.oids[2]), int(r.oids[2].size()), bytes(r.oids[3]), int(r.oids[3].size()),
                           kRequestId, device.m_nSNMP);
    }
    qCDebug(platform::lcSnmp) << requests.size() << "SET requests to" << device.m_strIP;
    return SetOutcome::Sent;
}

void SetReport::add(const CDeviceData &device, SetOutcome outcome)
{
    // Only these two outcomes add a line; NotSent is only logged, so such a device does not appear
    // in the box.
    switch (outcome) {
    case SetOutcome::CommunityTooLong:
        m_lines << LoadLangString2(IDS_SET_COMMUNITY_TOO_LONG).arg(device.m_strIP);
        break;
    case SetOutcome::NotOverV3:
        m_lines << LoadLangString2(IDS_SET_NOT_OVER_V3).arg(device.m_strIP);
        break;
    case SetOutcome::Sent:
    case SetOutcome::NotSent:
        break;
    }
}

void SetReport::show() const
{
    // No box at all when every device was sent or skipped without a line.
    if (!m_lines.isEmpty())
        framework::AfxMessageBox(m_lines.join(u'\n'), MB_OK | MB_ICONWARNING);
}
