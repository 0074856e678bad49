#pragma once
// What a GSM modem answered to one command, taken in as the bytes arrive:
// an answer may come split over many reads, stop in mid-line, or never end.
// Memory stays bounded whatever comes: lines are cut, the kept copy is
// limited, and after kMaxBytes the reply counts as garbage.
#include <QByteArray>
#include <QByteArrayView>

enum class ModemResult {
    None,     // no final result code yet
    Ok,       // "OK"
    Error,    // "ERROR"
    CmeError, // "+CME ERROR: <n>" (equipment and SIM errors)
    CmsError, // "+CMS ERROR: <n>" (message service errors)
};

class ModemReply
{
public:
    // A modem never says more than this to one command; beyond it the
    // reply is garbage and Overflowed().
    static constexpr qsizetype kMaxBytes = 8192;

    // Keeps the first `keepLimit` bytes as received, for the modem log.
    explicit ModemReply(qsizetype keepLimit);

    void Feed(QByteArrayView bytes);

    // A final result code came; later lines change nothing.
    bool Finished() const { return m_result != ModemResult::None; }
    ModemResult Result() const { return m_result; }
    // The number of a +CME/+CMS ERROR; -1 when none or given as text.
    int ErrorCode() const { return m_errorCode; }
    // The text of a +CME/+CMS ERROR given as text ("SIM PUK required").
    const QByteArray &ErrorText() const { return m_errorText; }
    // The "> " that asks for the message, seen at the start of a line.
    bool Prompt() const { return m_prompt; }
    // The text of the last "+CPIN: <code>" line ("READY", "SIM PIN").
    const QByteArray &PinCode() const { return m_pinCode; }
    // The message reference of a "+CMGS: <mr>" line; -1 when none.
    int MessageReference() const { return m_reference; }

    // The first bytes as they came.
    const QByteArray &Data() const { return m_data; }
    qsizetype Received() const { return m_received; }
    bool Overflowed() const { return m_received > kMaxBytes; }

private:
    static constexpr qsizetype kMaxLine = 160;

    void EndLine();

    qsizetype m_keepLimit;
    QByteArray m_data;
    qsizetype m_received = 0;
    QByteArray m_line;
    bool m_lineCut = false;
    ModemResult m_result = ModemResult::None;
    int m_errorCode = -1;
    QByteArray m_errorText;
    bool m_prompt = false;
    QByteArray m_pinCode;
    int m_reference = -1;
};
