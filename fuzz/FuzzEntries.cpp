/*
 * Fuzz target bodies for the console's parsers. Most of them copy the fuzzer's bytes into an
 * exact-size buffer and hand them to one reader, or to a chain where one reader's output feeds the
 * next. Several add their own checks that call __builtin_trap when a result leaves its bound, so a
 * broken rule crashes like a memory error does. The storage, modem, SMTP and trap-history targets
 * loop over the input, carrying state from one step to the next: a Node, a ModemReply, an offset,
 * or the readers.
 */
#include "fuzz/FuzzEntries.h"

#include "engine/FamilyTrapText.h"
#include "engine/Node.h"
#include "engine/PollingThreadStorage.h"
#include "engine/SnmpMessage.h"
#include "engine/SnmpPacketTrace.h"
#include "engine/StorageBoxInfo.h"
#include "engine/SystemLogView.h"
#include "engine/TftpStatusRead.h"
#include "engine/TrapHistory.h"
#include "notify/SmsModemReply.h"
#include "platform/smtp/SmtpCapabilities.h"
#include "platform/smtp/SmtpReply.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// An exact-size copy, so a read past the input shows under ASan.
std::unique_ptr<uint8_t[]> exactCopy(const uint8_t *data, size_t size)
{
    // Allocates at least one byte so a zero size still gives a valid pointer, and skips memcpy
    // then, so a null data pointer is never passed to it.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    return copy;
}

} // namespace

void FuzzSnmpReply(const uint8_t *data, size_t size)
{
    const auto input = exactCopy(data, size);
    SnmpPacketSummary(input.get(), size);
    if (const auto reply = ParseSnmpMessage(input.get(), size)) {
        SnmpReplyText(*reply);
        IsSnmpSuccessReply(*reply);
    }
}

void FuzzTrapPdu(const uint8_t *data, size_t size)
{
    const auto input = exactCopy(data, size);
    DecodeTrapPdu(input.get(), size);
}

void FuzzSysinfo(const uint8_t *data, size_t size)
{
    const auto input = exactCopy(data, size);
    // Both values of the flag, so each branch of the parser sees the same input.
    ParseSysinfo(input.get(), size, true);
    ParseSysinfo(input.get(), size, false);
}

void FuzzStorageReply(const uint8_t *data, size_t size)
{
    // The poller's road of a storage box over several cycles: each reply,
    // or its absence, moves the node's storage state and failure counter.
    // The first byte sets where the node starts; then each piece is one
    // cycle's reply, its first byte choosing its length (a full reply, a
    // short one, none, or the rest).
    if (size == 0)
        return;
    Node node;
    // The low three bits give the starting state (0 to 7) and the upper five bits give the failure
    // count (0 to 31). For example, 0x1A gives state 2 and count 3.
    node.m_extras.edit().m_nStorageState = data[0] & 7;
    node.m_extras.edit().m_nFailCount = data[0] >> 3;
    size_t at = 1;
    while (at < size) {
        const uint8_t choice = data[at++];
        const size_t left = size - at;
        size_t length = left;
        // For example, choice 0x05 (case 1) with 500 bytes left takes 284 of them. Choice 0x02
        // takes none and consumes nothing, so the next byte is the next cycle's choice. Case 3
        // takes everything left.
        switch (choice & 3) {
        case 0: length = std::min(left, kNasReplySize); break;
        case 1: length = std::min<size_t>(left, 284); break;
        case 2: length = 0; break;
        default: break;
        }
        const auto reply = exactCopy(data + at, length);
        NAS_REC_IPV4_SVR_INFO record{};
        int result = -1;
        // Case 2 is a cycle with no reply: ReadReply is not called and result stays -1, the same
        // value a rejected reply leaves.
        const bool answered = (choice & 3) != 2;
        if (answered && !CRemoteNasInfo::ReadReply(reply.get(), length, record, result))
            result = -1;
        const int kind = StorageBoxStep(result, record.status, node);
        // Whatever the replies, the step must return a kind within 0 to kStorageCritical.
        if (kind < 0 || kind > kStorageCritical)
            __builtin_trap();
        at += length;
    }
    // A storage server's status text takes the same road.
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(std::min<size_t>(size, 64)));
    StorageServerStep(text, node);
    ReadDecimal(text);
}

void FuzzModemReply(const uint8_t *data, size_t size)
{
    if (size == 0)
        return;
    // The piece size runs from 1 to 64. For example, 0x41 (65) gives 65 % 64 + 1 = 2, so the reply
    // arrives two bytes at a time and reassembly across splits is exercised.
    const size_t piece = 1 + data[0] % 64;
    const auto input = exactCopy(data + 1, size - 1);
    ModemReply reply(499);
    // The last piece is cut to what is left, so no feed reads past the copy.
    for (size_t at = 0; at < size - 1; at += piece)
        reply.Feed(QByteArrayView(input.get() + at, qsizetype(std::min(piece, size - 1 - at))));
    // However the bytes were split, the kept data stays within the 499 given to the constructor
    // and the received count within kMaxBytes + 1.
    if (reply.Data().size() > 499 || reply.Received() > ModemReply::kMaxBytes + 1)
        __builtin_trap();
    (void)reply.PinCode().size();
    (void)reply.ErrorText().size();
}

void FuzzSmtpReply(const uint8_t *data, size_t size)
{
    const auto input = exactCopy(data, size);
    const char *text = reinterpret_cast<const char *>(input.get());
    // Small limits too, so the fuzzer reaches every bound.
    for (const platform::SmtpReplyLimits &limits : {platform::SmtpReplyLimits{}, platform::SmtpReplyLimits{16, 3, 40}}) {
        // Each set of limits parses replies back to back from the start and stops at the first
        // result that is not Complete.
        size_t offset = 0;
        for (;;) {
            const auto parse = platform::ParseSmtpReply(text + offset, size - offset, limits);
            if (parse.status != platform::SmtpReplyStatus::Complete)
                break;
            // A complete reply must consume at least one byte, or the loop would never advance. It
            // must also consume no more than remains and hold at least one line.
            if (parse.consumed == 0 || parse.consumed > size - offset || parse.reply.lines.empty())
                __builtin_trap();
            platform::ParseEhloReply(parse.reply);
            parse.reply.text();
            offset += parse.consumed;
        }
    }
}

void FuzzTrapHistoryLines(const uint8_t *data, size_t size)
{
    // Reads size / 2 UTF-16 code units, so a trailing odd byte is ignored.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    // CRLF is folded so that lines split on LF alone.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const TrapLogPeriod period{QStringLiteral("05/03/2026"), QStringLiteral("07:00:00")};
    // Three readers share one period: one with no address, one with an IPv4 address, and one with
    // an IPv6 address flagged true.
    TrapHistoryReader readers[] = {
        TrapHistoryReader(QString(), false, period),
        TrapHistoryReader(QStringLiteral("127.0.0.2"), false, period),
        TrapHistoryReader(QStringLiteral("fd00::2"), true, period),
    };
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = text.indexOf(u'\n', start);
        const bool ended = end >= 0;
        const QString line = text.mid(start, (ended ? end : text.size()) - start);
        // IsValidLogLine gets the line with its LF when it has one, or the rest of the text
        // (length -1) when it does not.
        IsValidLogLine(text.mid(start, ended ? end + 1 - start : -1));
        // Empty fields between carets are dropped, and the flag says whether the line ended with
        // LF.
        const TrapLogLine read{line, line.split(u'^', Qt::SkipEmptyParts), ended};
        for (TrapHistoryReader &reader : readers) {
            TrapHistoryRecord record;
            if (!reader.take(read, record))
                continue;
            const TrapSet trap = TrapSetOf(record, reader.texts());
            if (trap.m_strDate.isEmpty() || trap.m_strMessage.isEmpty())
                __builtin_trap(); // a listed line has every field
        }
        ParseSystemLogLine(line);
        // Moves past the LF, or to the end when the last line had none, which ends the loop.
        start = ended ? end + 1 : text.size();
    }
}
