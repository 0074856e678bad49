#pragma once
// The modem log "sms.log" beside the program: 8-bit text in the ANSI code
// page with CR LF line ends, readable by its owner only. Each modem
// operation opens it for its own lines and closes it when it ends.
//
// The SIM card's PIN never reaches the file: every line is masked, also the
// modem's echo of "AT+CPIN=<PIN>" in a quoted reply.
#include <QByteArray>
#include <QString>
#include <optional>

class SmsLog
{
public:
    // Opens the log for appending (creating it); nothing when that fails.
    // `pin` is masked wherever it stands in a line.
    static std::optional<SmsLog> Open(const QString &pin = {});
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
    SmsLog(int fd, QByteArray pin) : m_fd(fd), m_pin(std::move(pin)) {}
    void WriteBytes(QByteArray line);

    int m_fd;
    QByteArray m_pin;
};
