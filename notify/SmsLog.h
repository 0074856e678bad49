#pragma once
// The modem log "sms.log" beside the program: 8-bit text in the ANSI code
// page with CR LF line ends, readable by its owner only. Each modem
// operation opens it for its own lines and closes it when it ends.
//
// The SIM card's PIN never reaches the file: the argument of "AT+CPIN=" is
// masked in every line, also in the modem's echo of it in a quoted reply.
#include <QByteArray>
#include <QString>
#include <optional>

class SmsLog
{
public:
    // Opens the log for appending (creating it); nothing when that fails.
    static std::optional<SmsLog> Open();
    static QString Path();
    // Each run of the program starts a new log.
    static void Delete();

    SmsLog(SmsLog &&other) noexcept;
    SmsLog &operator=(SmsLog &&) = delete;
    ~SmsLog();

    // `text` in the ANSI code page; every "\n" becomes CR LF.
    void Write(const QString &text);
    // `text`, then a modem reply quoted as received up to its first NUL.
    void Write(const QString &text, const QByteArray &reply, const QString &after = QStringLiteral("\n"));

private:
    explicit SmsLog(int fd) : m_fd(fd) {}
    void WriteBytes(QByteArray line);

    int m_fd;
};
