// Replies as net-snmp's snmpd really sends them (request id re-encoded in
// one byte, v1 and v2c error forms), read by the console's reply reader.
#include "Corpus.h"
#include "engine/SnmpMessage.h"

#include <gtest/gtest.h>

namespace {

struct ReplyCase
{
    const char *file;
    const char *text;   // the value as the requests read it
    int errorStatus;
    bool success;
};

TEST(SnmpReplies, SnmpdRepliesReadAsTheRequestsExpect)
{
    const ReplyCase cases[] = {
        {"snmpd_v1_sysname.bin", "Device-7", 0, true},
        {"snmpd_v2c_sysname.bin", "Device-7", 0, true},
        {"snmpd_v1_sysname_ipv6.bin", "Device-7", 0, true},
        {"snmpd_v2c_sysname_ipv6.bin", "Device-7", 0, true},
        {"snmpd_v1_missing_row.bin", "", 2, false},   // noSuchName, value NULL
        // Error status 0, but the object is not there: no success.
        {"snmpd_v2c_missing_row.bin", "", 0, false},  // noSuchObject
        {"snmpd_v2c_no_instance.bin", "", 0, false},  // noSuchInstance
        {"snmpd_v1_set_readonly.bin", "", 2, false},  // error reply echoes the value "x"
        {"snmpd_v2c_set_readonly.bin", "", 6, false}, // noAccess
    };
    for (const ReplyCase &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray datagram = corpusFile(QStringLiteral("snmp_reply"), QString::fromLatin1(c.file));
        ASSERT_FALSE(datagram.isEmpty());
        const auto reply = ParseSnmpMessage(bytesOf(datagram), size_t(datagram.size()));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->pduTag, SNMP_PDU_RESPONSE);
        EXPECT_EQ(reply->community, QByteArray("public"));
        EXPECT_EQ(reply->errorStatus, c.errorStatus);
        EXPECT_EQ(SnmpReplyText(*reply), QString::fromLatin1(c.text));
        EXPECT_EQ(IsSnmpSuccessReply(*reply), c.success);
        // The in-place read gives the GET the same text.
        SnmpMessageView view;
        ASSERT_TRUE(ReadSnmpMessage(bytesOf(datagram), size_t(datagram.size()), view));
        EXPECT_EQ(view.varbindCount, reply->varbinds.size());
        EXPECT_EQ(SnmpReplyText(view), QString::fromLatin1(c.text));
    }
}

QByteArray element(char tag, const QByteArray &content)
{
    return QByteArray(1, tag) + char(content.size()) + content;
}

// A v2c message with tag `pdu`, error status `error` and one varbind per value.
QByteArray reply(char pdu, int error, const QList<QByteArray> &values)
{
    QByteArray list;
    for (const QByteArray &value : values)
        list += element(0x30, QByteArray::fromHex("06032b0601") + value);
    const QByteArray fields = QByteArray::fromHex("020200030201") + char(error) + QByteArray::fromHex("020100");
    return element(0x30, QByteArray::fromHex("020101") + element(0x04, "public")
                             + element(pdu, fields + element(0x30, list)));
}

TEST(SnmpReplies, ASetIsAcceptedOnlyByAResponseWithoutErrorOrException)
{
    const QByteArray two = QByteArray::fromHex("020102");
    const struct
    {
        QByteArray message;
        bool success;
    } cases[] = {
        {reply(char(0xA2), 0, {two, two}), true},
        {reply(char(0xA2), 0, {}), true},
        {reply(char(0xA2), 17, {two}), false},                                // notWritable
        {reply(char(0xA2), 0, {two, QByteArray::fromHex("8000")}), false},     // noSuchObject
        {reply(char(0xA2), 0, {QByteArray::fromHex("8100")}), false},          // noSuchInstance
        {reply(char(0xA2), 0, {QByteArray::fromHex("8200")}), false},          // endOfMibView
        {reply(char(0xA3), 0, {two}), false},                                  // our own SET reflected
    };
    for (const auto &c : cases) {
        const auto message = ParseSnmpMessage(bytesOf(c.message), size_t(c.message.size()));
        ASSERT_TRUE(message) << c.message.toHex().constData();
        EXPECT_EQ(IsSnmpSuccessReply(*message), c.success) << c.message.toHex().constData();
    }
}

TEST(SnmpReplies, RequestIdOfAnyWidthAndLongLengthsAreFollowed)
{
    // A four-byte request id and a long-form message length.
    QByteArray value(140, 'n');
    QByteArray varbind = QByteArray::fromHex("300e300c06082b0601020101050004") ;
    const QByteArray name = QByteArray::fromHex("06082b060102010105000481") + char(value.size()) + value;
    const QByteArray vb = QByteArray::fromHex("3081") + char(name.size()) + name;
    const QByteArray list = QByteArray::fromHex("3081") + char(vb.size()) + vb;
    const QByteArray pdu = QByteArray::fromHex("020400000005020100020100") + list;
    const QByteArray body = QByteArray::fromHex("02010004067075626c6963a281") + char(pdu.size()) + pdu;
    const QByteArray message = QByteArray::fromHex("3081") + char(body.size()) + body;
    const auto reply = ParseSnmpMessage(bytesOf(message), size_t(message.size()));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->requestId, 5);
    EXPECT_EQ(SnmpReplyText(*reply), QString(value));
}

TEST(SnmpReplies, TextEndsAtTheFirstNul)
{
    const QByteArray message = QByteArray::fromHex(
        "302e02010004067075626c6963a2210201000201000201003016301406082b060102010105000408446576006365");
    const QByteArray whole = message + QByteArray::fromHex("2d37");
    const auto reply = ParseSnmpMessage(bytesOf(whole), size_t(whole.size()));
    ASSERT_TRUE(reply);
    EXPECT_EQ(SnmpReplyText(*reply), QStringLiteral("Dev"));
}

TEST(SnmpReplies, EveryCutOfARealReplyIsRefused)
{
    const QByteArray datagram = corpusFile(QStringLiteral("snmp_reply"), QStringLiteral("snmpd_v1_sysname.bin"));
    for (qsizetype n = 0; n < datagram.size(); ++n) {
        // A copy of exactly n bytes, so a read past it shows under a sanitizer.
        const QByteArray cut(datagram.constData(), n);
        EXPECT_FALSE(ParseSnmpMessage(bytesOf(cut), size_t(n))) << n;
    }
}

} // namespace
