/*
 * Checks the byte layout of the pipe records and their framing against golden bytes built by hand
 * in the support file. Records are made with the Make and SetPipeText helpers, dumped raw with
 * bytesOf and compared whole. Messages are built through BuildPipeMessage in framed.
 * CopyPipeRecord is checked as the receiving side, which fills a fixed slot from the bytes that
 * came in.
 */
#include "engine/PipeCommands.h"
#include "engine/PipeRecords.h"
#include "PipeTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

using namespace pipetest;

namespace {

template<typename Record>
std::string bytesOf(const Record &record)
{
    // Copies every byte of the object, the trailing bytes after the status included, so those must
    // be zero for the compare with the golden bytes to pass.
    return std::string(reinterpret_cast<const char *>(&record), sizeof record);
}

std::string framed(const char *word, const void *record)
{
    char buffer[PIPE_MAX_MESSAGE];
    // BuildPipeMessage returns the framed size, or 0 when it builds nothing; 0 then gives an empty
    // string.
    const size_t size = BuildPipeMessage(buffer, word, record);
    return std::string(buffer, size);
}

// 39 characters is the most a 40-byte address field holds beside its NUL.
const std::string kIpv6 = "2001:0db8:85a3:0000:0000:8a2e:0370:7334"; // 39 characters

} // namespace

TEST(PipeRecords, StatusAndAddressRecordsMatchTheirGoldenBytes)
{
    // A status record is 48 bytes: its length word, a 40-byte address field, the status byte and
    // three zero bytes.
    EXPECT_EQ(bytesOf(MakePipeStatusRecord(QStringLiteral("192.168.1.10"), 5)), statusRecord("192.168.1.10", 5));
    EXPECT_EQ(bytesOf(MakePipeAddressRecord(QString::fromStdString(kIpv6))), addressRecord(kIpv6));
    // The longest address text travels whole; a longer one is cut to 39.
    EXPECT_EQ(PipeText(MakePipeAddressRecord(QString::fromStdString(kIpv6)).ipc_szIP).toStdString(), kIpv6);
    // The 44-character text with its zone suffix keeps only its first 39 characters, so the bytes
    // equal a plain status record for kIpv6.
    EXPECT_EQ(bytesOf(MakePipeStatusRecord(QString::fromStdString(kIpv6 + "%eth0"), 2)), statusRecord(kIpv6, 2));
}

TEST(PipeRecords, DeviceRecordFieldsLieAtTheirOffsets)
{
    PipeDeviceRecord record = MakePipeDeviceRecord();
    SetPipeText(record.ipc_szGroup, QStringLiteral("Root Node"));
    SetPipeText(record.ipc_szName, QString(40, u'N')); // cut to 31
    SetPipeText(record.ipc_szIP, QString::fromStdString(kIpv6));
    record.ipc_dwType = 0x20040101;
    SetPipeText(record.ipc_szReadCommunity, QStringLiteral("public"));
    SetPipeText(record.ipc_szV3User, QStringLiteral("user"));
    SetPipeText(record.ipc_szAuthPassword, QStringLiteral("authpass"));
    SetPipeText(record.ipc_szPrivPassword, QStringLiteral("privpass"));
    record.ipc_dwSecurityLevel = 3;
    record.ipc_dwAuthProtocol = 2;
    record.ipc_dwV3Option = 1;
    record.ipc_dwSnmpVersion = 3;
    record.ipc_dwInterfaceIndex = 2;
    SetPipeText(record.ipc_szWriteCommunity, QString::fromUtf8("priv\xC3\xA9")); // é is one byte in the code page
    // The golden bytes expect this status as the byte 9 at record offset 296.
    record.ipc_cStatus = STATUS_NOT_EXIST;

    // Offsets follow from the sizes: the address starts at 68 (4 + 32 + 32), the status byte sits
    // at 296, and the sum is 300. The le32(0) is a word nothing here sets, left zero by
    // MakePipeDeviceRecord.
    const std::string golden = le32(300) + field("Root Node", 32) + field(std::string(40, 'N'), 32) + field(kIpv6, 40)
        + le32(0x20040101) + field("public", 32) + field("user", 32) + field("authpass", 32) + field("privpass", 32)
        + le32(3) + le32(2) + le32(1) + le32(3) + le32(2) + le32(0) + field("priv\xE9", 32) + char(9)
        + std::string(3, '\0');
    ASSERT_EQ(golden.size(), 300u);
    EXPECT_EQ(bytesOf(record), golden);
}

TEST(PipeRecords, MessagesAreWordNulAndTheRecordsOwnLength)
{
    const PipeStatusRecord status = MakePipeStatusRecord(QStringLiteral("10.0.0.5"), 4);
    EXPECT_EQ(framed(PIPE_UPDATE_STATUS, &status), message("UPDATE_STATUS", statusRecord("10.0.0.5", 4)));
    // With no record the message is just the word and its NUL: 14 characters plus 1.
    EXPECT_EQ(framed(PIPE_CLOSE_QUORLANE, nullptr), std::string("CLOSE_QUORLANE", 15));
    const PipeDeviceRecord device = MakePipeDeviceRecord();
    // 21 bytes of word, its NUL and the 300-byte device record.
    EXPECT_EQ(framed(PIPE_REPLY_ONE_DEVICE_INFO, &device).size(), 322u);

    // A record that claims more than a message holds is not sent at all.
    char oversized[PIPE_MAX_MESSAGE + 8] = {};
    // The first four bytes are the record's length word, so this record claims PIPE_MAX_MESSAGE +
    // 8 bytes.
    const uint32_t claimed = sizeof oversized;
    std::memcpy(oversized, &claimed, sizeof claimed);
    EXPECT_EQ(framed(PIPE_ADD_ONE_DEVICE, oversized), "");
}

TEST(PipeRecords, ReceivedRecordsFillTheirWholeSlot)
{
    PipeAddressRecord slot;
    // 0x55 in every byte shows up wherever the copy writes nothing.
    std::memset(&slot, 0x55, sizeof slot);
    const std::string shortRecord = le32(10) + "1.2.3.4";
    // The source holds 11 bytes but only 10 are passed: the length word and six characters, so the
    // last digit is never read.
    CopyPipeRecord(&slot, sizeof slot, shortRecord.data(), 10);
    EXPECT_EQ(bytesOf(slot), le32(10) + field("1.2.3.", 40)); // 10 bytes given, zeros after

    const std::string longRecord = addressRecord("10.1.1.1", 48) + le32(0xFFFFFFFF);
    // The record says 48 and 48 bytes are given, yet only the 44 bytes of the slot are kept; the
    // length word stays 48 and the trailing 0xFFFFFFFF is dropped.
    CopyPipeRecord(&slot, sizeof slot, longRecord.data(), longRecord.size());
    EXPECT_EQ(bytesOf(slot), addressRecord("10.1.1.1", 48));
}
