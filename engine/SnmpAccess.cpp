/*
 * Copies a device's SNMPv3 user, passwords, security level and authentication protocol into the
 * zeroed block the SNMP support library takes, with the texts in the ANSI code page.
 */
#include "engine/SnmpAccess.h"

#include "platform/core/AnsiCodePage.h"
#include "platform/snmplib/SnmpDll.h"

SnmpV3Block SnmpV3BlockOf(const SnmpAccess &access)
{
    SnmpV3Block block{};
    platform::writeAnsiField(block.userName, sizeof block.userName, access.m_strV3User);
    platform::writeAnsiField(block.authPassword, sizeof block.authPassword, access.m_strV3AuthPassword);
    platform::writeAnsiField(block.privPassword, sizeof block.privPassword, access.m_strV3PrivPassword);
    block.securityLevel = WORD(access.m_nV3SecurityLevel);
    block.authProtocol = WORD(access.m_nV3AuthProtocol);
    // The privacy protocol is always 1, whatever the access holds.
    block.privProtocol = 1;
    return block;
}
