/*
 * Builds the three pipe records with their own length set, and moves text fields to and from 8-bit
 * ANSI through the platform helpers. Receivers use CopyPipeRecord to fit a record of any sent
 * length into a slot of fixed size.
 */
#include "engine/PipeRecords.h"

#include "platform/core/AnsiCodePage.h"

#include <algorithm>
#include <cstring>

void SetPipeTextField(char *field, size_t size, const QString &text)
{
    platform::writeAnsiField(field, size, text);
}

QString PipeTextField(const char *field, size_t size)
{
    return platform::readAnsiField(field, size);
}

PipeDeviceRecord MakePipeDeviceRecord()
{
    // Empty braces zero every member, padding bytes included, so unset text fields are empty
    // strings.
    PipeDeviceRecord record {};
    record.ipc_dwLen = sizeof(PipeDeviceRecord);
    return record;
}

PipeStatusRecord MakePipeStatusRecord(const QString &address, uint8_t status)
{
    PipeStatusRecord record {};
    record.ipc_dwLen = sizeof(PipeStatusRecord);
    SetPipeText(record.ipc_szIP, address);
    record.ipc_cStatus = status;
    return record;
}

PipeAddressRecord MakePipeAddressRecord(const QString &address)
{
    PipeAddressRecord record {};
    record.ipc_dwLen = sizeof(PipeAddressRecord);
    SetPipeText(record.ipc_szIP, address);
    return record;
}

void CopyPipeRecord(void *slot, size_t slotSize, const char *record, size_t recordLen)
{
    // A short record is zero-filled and a long one is cut. A 44-byte address record copied into a
    // 48-byte status slot leaves ipc_cStatus at 0.
    const size_t given = std::min(slotSize, recordLen);
    std::memcpy(slot, record, given);
    std::memset(static_cast<char *>(slot) + given, 0, slotSize - given);
}
