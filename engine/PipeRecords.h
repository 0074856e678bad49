#pragma once
// The three records that cross the pipe between the console and the device
// monitor. Both programs copy them as raw bytes, so the layouts below are the
// wire format: little-endian, no padding but the trailing bytes shown.
// Every record begins with its own length. Texts are 8-bit ANSI, NUL-ended
// inside their field.
#include <QString>
#include <bit>
#include <cstddef>
#include <cstdint>

// `ipc_cStatus` of an echo for an address the console does not hold.
constexpr uint8_t STATUS_NOT_EXIST = 9;

struct PipeDeviceRecord
{
    uint32_t ipc_dwLen;
    char ipc_szGroup[32];
    char ipc_szName[32];
    char ipc_szIP[40];
    uint32_t ipc_dwType;
    char ipc_szReadCommunity[32];
    char ipc_szV3User[32];
    char ipc_szAuthPassword[32];
    char ipc_szPrivPassword[32];
    uint32_t ipc_dwSecurityLevel;
    uint32_t ipc_dwAuthProtocol;
    uint32_t ipc_dwV3Option;
    uint32_t ipc_dwSnmpVersion;
    uint32_t ipc_dwInterfaceIndex;
    uint32_t ipc_dwReserved;
    char ipc_szWriteCommunity[32];
    uint8_t ipc_cStatus;
    uint8_t ipc_padding[3];
};

struct PipeStatusRecord
{
    uint32_t ipc_dwLen;
    char ipc_szIP[40];
    uint8_t ipc_cStatus;
    uint8_t ipc_padding[3];
};

struct PipeAddressRecord
{
    uint32_t ipc_dwLen;
    char ipc_szIP[40];
};

static_assert(std::endian::native == std::endian::little, "pipe records are little-endian");

static_assert(sizeof(PipeDeviceRecord) == 300);
static_assert(offsetof(PipeDeviceRecord, ipc_szGroup) == 4);
static_assert(offsetof(PipeDeviceRecord, ipc_szName) == 36);
static_assert(offsetof(PipeDeviceRecord, ipc_szIP) == 68);
static_assert(offsetof(PipeDeviceRecord, ipc_dwType) == 108);
static_assert(offsetof(PipeDeviceRecord, ipc_szReadCommunity) == 112);
static_assert(offsetof(PipeDeviceRecord, ipc_szV3User) == 144);
static_assert(offsetof(PipeDeviceRecord, ipc_szAuthPassword) == 176);
static_assert(offsetof(PipeDeviceRecord, ipc_szPrivPassword) == 208);
static_assert(offsetof(PipeDeviceRecord, ipc_dwSecurityLevel) == 240);
static_assert(offsetof(PipeDeviceRecord, ipc_dwAuthProtocol) == 244);
static_assert(offsetof(PipeDeviceRecord, ipc_dwV3Option) == 248);
static_assert(offsetof(PipeDeviceRecord, ipc_dwSnmpVersion) == 252);
static_assert(offsetof(PipeDeviceRecord, ipc_dwInterfaceIndex) == 256);
static_assert(offsetof(PipeDeviceRecord, ipc_dwReserved) == 260);
static_assert(offsetof(PipeDeviceRecord, ipc_szWriteCommunity) == 264);
static_assert(offsetof(PipeDeviceRecord, ipc_cStatus) == 296);

static_assert(sizeof(PipeStatusRecord) == 48);
static_assert(offsetof(PipeStatusRecord, ipc_szIP) == 4);
static_assert(offsetof(PipeStatusRecord, ipc_cStatus) == 44);

static_assert(sizeof(PipeAddressRecord) == 44);
static_assert(offsetof(PipeAddressRecord, ipc_szIP) == 4);

// Writes `text` into a text field, cut to the field size less one.
template<size_t N>
void SetPipeText(char (&field)[N], const QString &text);
// The text of a field, up to its NUL.
template<size_t N>
QString PipeText(const char (&field)[N]);

// Records zeroed, with their length set.
PipeDeviceRecord MakePipeDeviceRecord();
PipeStatusRecord MakePipeStatusRecord(const QString &address, uint8_t status);
PipeAddressRecord MakePipeAddressRecord(const QString &address);

// Copies a received record into a slot of its fixed size: the bytes the
// sender gave, at most `slotSize`, then zeros to the slot's end.
void CopyPipeRecord(void *slot, size_t slotSize, const char *record, size_t recordLen);

// ---- implementation of the templates

void SetPipeTextField(char *field, size_t size, const QString &text);
QString PipeTextField(const char *field, size_t size);

template<size_t N>
void SetPipeText(char (&field)[N], const QString &text)
{
    SetPipeTextField(field, N, text);
}

template<size_t N>
QString PipeText(const char (&field)[N])
{
    return PipeTextField(field, N);
}
