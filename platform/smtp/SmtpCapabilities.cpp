/*
 * Turns an EHLO reply into the capabilities the client uses, reading each extension line's keyword
 * and, for AUTH, its mechanism list.
 */
#include "platform/smtp/SmtpCapabilities.h"

namespace platform {

SmtpCapabilities ParseEhloReply(const SmtpReply &reply)
{
    SmtpCapabilities caps;
    // The first line greets with the server's name; extensions follow.
    for (size_t i = 1; i < reply.lines.size(); ++i) {
        const QByteArray line = reply.lines[i].trimmed();
        // The keyword ends at the first space or '=', whichever comes first: "AUTH=LOGIN PLAIN"
        // splits at '=', "SIZE 1000" at the space.
        qsizetype split = line.indexOf(' ');
        const qsizetype equals = line.indexOf('=');
        if (equals >= 0 && (split < 0 || equals < split))
            split = equals;
        const QByteArray keyword = (split < 0 ? line : line.left(split)).toUpper();
        if (keyword == "STARTTLS") {
            caps.startTls = true;
        } else if (keyword == "AUTH") {
            caps.auth = true;
            const QByteArray rest = split < 0 ? QByteArray() : line.mid(split + 1);
            // simplified collapses runs of white space; the one empty name a bare "AUTH" yields is
            // skipped, as are names already seen, also from a second AUTH line.
            for (const QByteArray &name : rest.simplified().split(' ')) {
                const QByteArray upper = name.toUpper();
                if (!upper.isEmpty() && !caps.authMechanisms.contains(upper))
                    caps.authMechanisms.append(upper);
            }
        }
    }
    return caps;
}

} // namespace platform
