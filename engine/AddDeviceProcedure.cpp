/*
 * Puts this program on a candidate device's trap receiver table while the device is being added.
 * AddSnmpV1V2Candidate looks up the table with the read community and sets the row with the write
 * community. SnmpV3AddRun::Add checks the V3 user against users accepted earlier in the same run
 * and against nodes in the map, then configures the table through the library under the document
 * lock. Each returns an AddOutcome whose failure text joins a fixed fault prefix, the address and
 * the reason.
 */
#include "engine/AddDeviceProcedure.h"

#include "engine/AppGlobals.h"
#include "engine/ConsoleHelpers.h"
#include "engine/LangString.h"
#include "engine/ModelCode.h"
#include "engine/OrbaMap.h"
#include "engine/PelwickIds.h"
#include "engine/SnmpRequests.h"
#include "platform/core/Trace.h"

#include <cstring>

namespace {

QString faultText(const QString &address, UINT reason)
{
    return LoadLangString(IDS_ADD_CONFIG_FAULT) + address + LoadLangString(reason);
}

} // namespace

AddOutcome AddSnmpV1V2Candidate(const Node &candidate)
{
    const NodeProduct &product = *candidate.m_product;
    // This one model and the two storage kinds succeed at once, without touching the table.
    if (product.m_strModel == QLatin1String("20010005") || candidate.m_cKind == NodeKind::StorageBox
        || candidate.m_cKind == NodeKind::StorageServer)
        return {true, {}};
    const int version = int(candidate.m_access->m_nSnmpVersion);
    int32_t row = 0;
    const int onTable = IsOnTrapRecvTable(candidate.m_strIP, candidate.m_access->m_strReadCommunity,
                                          product.m_strModel, version, &row);
    // A zero answer with row -1 is reported as a full table, and a zero answer with row 0 as a
    // wrong read community.
    if (onTable == 0 && row == -1)
        return {false, faultText(candidate.m_strIP, IDS_ADD_TABLE_FULL)};
    if (onTable == 0 && row == 0)
        return {false, faultText(candidate.m_strIP, IDS_ADD_READ_COMMUNITY_WRONG)};
    // Any other answer passes its row to the set; only a return of 1 counts as success, and
    // anything else is reported as a wrong write community.
    if (SnmpSetTrapReceiver(product.m_strFirmware, candidate.m_strIP, candidate.m_access->m_strWriteCommunity,
                            product.m_strModel, row, version) == 1)
        return {true, {}};
    return {false, faultText(candidate.m_strIP, IDS_ADD_WRITE_COMMUNITY_WRONG)};
}

bool SnmpV3AddRun::conflicts(const Node &a, const Node &b) const
{
    const SnmpAccess &x = *a.m_access;
    const SnmpAccess &y = *b.m_access;
    // The same user name with a different security level, protocol or password conflicts; the same
    // name with identical settings does not, and different names never do.
    return x.m_strV3User == y.m_strV3User
           && (x.m_nV3SecurityLevel != y.m_nV3SecurityLevel || x.m_nV3AuthProtocol != y.m_nV3AuthProtocol
               || x.m_strV3AuthPassword != y.m_strV3AuthPassword || x.m_strV3PrivPassword != y.m_strV3PrivPassword);
}

AddOutcome SnmpV3AddRun::Add(const Node &original)
{
    Node candidate = original;
    // Level 1 drops both passwords and level 2 drops the privacy password, so unused passwords
    // play no part in conflicts.
    if (candidate.m_access->m_nV3SecurityLevel == 1)
        candidate.m_access.edit().m_strV3AuthPassword.clear();
    if (candidate.m_access->m_nV3SecurityLevel <= 2)
        candidate.m_access.edit().m_strV3PrivPassword.clear();
    const QString address = candidate.m_strIP;
    const AddOutcome userTaken{false, faultText(address, IDS_ADD_V3_USER_TAKEN)};
    for (const Node &registered : std::as_const(m_registered))
        if (conflicts(registered, candidate))
            return userTaken;

    m_block = SnmpV3BlockOf(*candidate.m_access);

    const QString local = LocalAddressToward(address);
    const QByteArray deviceText = address.toLatin1();
    const char *devices[] = {deviceText.constData()};
    BYTE result[kConfigResultSize] = {};
    BYTE *results[] = {result};
    const SnmpStringObject localObject = reinterpret_cast<const char16_t *>(local.utf16());
    {
        // The lock is held for the map check and the library's run only: a
        // message box waiting under it would stall polling and traps.
        platform::CAutoCriticalSection lock(&g_csDocument);
        if (m_document) {
            for (const Node &node : std::as_const(m_document->m_nodeList)) {
                // Map nodes with no address, or "?" as their address, are skipped.
                if (node.m_strIP.isEmpty() || node.m_strIP == QLatin1String("?"))
                    continue;
                if (conflicts(node, candidate))
                    return userTaken;
            }
        }
        DLL_ConfigTrapRecvTab(devices, 1, &localObject, results, &m_block,
                              ClassifyModelCode(candidate.m_product->m_strModel));
    }
    WORD status = 0;
    // The status is copied out byte by byte from the library's result buffer, so an unaligned
    // offset is never read through a WORD pointer.
    std::memcpy(&status, result + kConfigResultStatusOffset, sizeof status);
    if (status == kConfigConfigured) {
        // Success is returned even if adding the user fails; only a candidate whose user was added
        // is checked against later candidates in this run.
        if (DLL_AddUsmUser(&m_block))
            m_registered << candidate;
        return {true, {}};
    }
    if (status == kConfigTableFull) {
        platform::trace(platform::lcSnmp, QStringLiteral("Add device OnButtonAdd Trap Receiver Table is Full \n"));
        return {false, faultText(address, IDS_ADD_TABLE_FULL)};
    }
    platform::trace(platform::lcSnmp, QStringLiteral("Add device OnButtonAdd Password parameter is Wrong \n"));
    return {false, faultText(address, IDS_ADD_V3_PASSWORD_WRONG)};
}
