/*
 * Builds the client answers for the PLAIN, CRAM-MD5 and DIGEST-MD5 mechanisms as raw bytes, and
 * leaves the base64 step to the caller. DigestMd5Respond first passes the challenge through
 * ParseDigestDirectives. It then checks the nonce, the algorithm and the qop, and derives two
 * digests from one shared A1 value: the client's response and the rspauth the server must send
 * back. The two digests differ only in A2. The unnamed helpers quote values and hex-encode the MD5
 * digests that SmtpCrypto supplies.
 */
#include "platform/smtp/SmtpSasl.h"

#include "platform/smtp/SmtpCrypto.h"

#include <QList>

namespace platform {
namespace {

// These are the separators for the directive parser: space, tab, CR and LF all end a token.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Only the quote and the backslash get a backslash in front of them; for example, a"b becomes
// "a\"b".
QByteArray quoted(const QByteArray &value)
{
    QByteArray out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

QByteArray hexMd5(const QByteArray &data)
{
    return Md5(data).toHex();
}

} // namespace

QByteArray PlainResponse(const QByteArray &user, const QByteArray &password)
{
    // The authorization identity is left empty, so the result starts with NUL; user u and password
    // p give the four bytes NUL, u, NUL, p.
    return '\0' + user + '\0' + password;
}

QByteArray CramMd5Response(const QByteArray &user, const QByteArray &password, const QByteArray &challenge)
{
    // The password is the HMAC key and the challenge is the message; toHex gives lower-case
    // digits, so the digest part is always 32 characters.
    return user + ' ' + HmacMd5(password, challenge).toHex();
}

std::optional<std::multimap<QByteArray, QByteArray>> ParseDigestDirectives(const QByteArray &text)
{
    std::multimap<QByteArray, QByteArray> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipSpace = [&] {
        while (i < n && isSpace(text[i]))
            ++i;
    };
    // Each pass reads one key=value element; the loop ends only when the text runs out, which is
    // success, or on a syntax error, which gives nullopt.
    for (;;) {
        skipSpace();
        while (i < n && text[i] == ',') {  // empty list elements are allowed
            ++i;
            skipSpace();
        }
        if (i >= n)
            return out;
        const qsizetype keyStart = i;
        // A key ends at '=', a comma, white space or a quote; a quote inside a key makes the '='
        // check below fail.
        while (i < n && text[i] != '=' && text[i] != ',' && !isSpace(text[i]) && text[i] != '"')
            ++i;
        // Keys are lower-cased so lookups such as "nonce" match any spelling; the multimap keeps
        // every duplicate.
        const QByteArray key = text.mid(keyStart, i - keyStart).toLower();
        skipSpace();
        if (key.isEmpty() || i >= n || text[i] != '=')
            return std::nullopt;
        ++i;
        skipSpace();
        QByteArray value;
        // Inside a quoted string a backslash takes the next byte literally; a backslash as the
        // last byte, or a missing closing quote, rejects the whole text.
        if (i < n && text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                const char c = text[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    if (i >= n)
                        return std::nullopt;
                    value += text[i++];
                } else {
                    value += c;
                }
            }
            if (!closed)
                return std::nullopt;
        } else {
            // A token value may be empty; "a=,b=1" stores an empty value for a.
            const qsizetype valueStart = i;
            while (i < n && text[i] != ',' && !isSpace(text[i]) && text[i] != '"')
                ++i;
            value = text.mid(valueStart, i - valueStart);
        }
        out.emplace(key, value);
        skipSpace();
        // Only a comma or the end may follow a value, so "a=1 b=2" fails here.
        if (i < n && text[i] != ',')
            return std::nullopt;
    }
}

std::optional<DigestMd5Exchange> DigestMd5Respond(const QByteArray &challenge, const QByteArray &user,
                                                  const QByteArray &password, const QByteArray &digestUri,
                                                  const QByteArray &cnonce)
{
    // The challenge needs exactly one nonce and exactly one algorithm, and the algorithm must be
    // md5-sess in any letter case.
    const auto directives = ParseDigestDirectives(challenge);
    if (!directives || directives->count("nonce") != 1 || directives->count("algorithm") != 1
        || directives->find("algorithm")->second.toLower() != "md5-sess")
        return std::nullopt;
    // The qop directive is optional; when it is present it must list auth, so "auth-int, auth"
    // passes and "auth-int" alone fails.
    const auto qop = directives->find("qop");
    if (qop != directives->end()) {
        bool auth = false;
        for (const QByteArray &option : qop->second.split(','))
            auth = auth || option.trimmed().toLower() == "auth";
        if (!auth)
            return std::nullopt;
    }
    const QByteArray nonce = directives->find("nonce")->second;
    const auto realmEntry = directives->find("realm");
    const QByteArray realm = realmEntry == directives->end() ? QByteArray() : realmEntry->second;
    // The nonce count is fixed at 00000001 because each exchange uses the nonce only once.
    const QByteArray nc = "00000001";

    // A1 begins with the raw 16-byte MD5 of user:realm:password, not its hex form; a missing realm
    // leaves that field empty, as in "user::password".
    const QByteArray a1 = Md5(user + ':' + realm + ':' + password) + ':' + nonce + ':' + cnonce;
    // Both digests use the same A1; A2 is "AUTHENTICATE:" plus the URI for the client's response,
    // and ":" plus the URI for the expected rspauth.
    const auto digestFor = [&](const QByteArray &a2) {
        return hexMd5(hexMd5(a1) + ':' + nonce + ':' + nc + ':' + cnonce + ":auth:" + hexMd5(a2));
    };

    QByteArray response;
    // charset=utf-8 is sent back only when the server named a charset; the value the server gave
    // is not checked.
    if (directives->count("charset"))
        response += "charset=utf-8,";
    response += "username=" + quoted(user);
    // The realm is echoed only when the challenge carried one, which matches what went into A1.
    if (realmEntry != directives->end())
        response += ",realm=" + quoted(realm);
    response += ",nonce=" + quoted(nonce) + ",nc=" + nc + ",cnonce=" + quoted(cnonce)
                + ",digest-uri=" + quoted(digestUri) + ",response=" + digestFor("AUTHENTICATE:" + digestUri) + ",qop=auth";
    return DigestMd5Exchange{response, digestFor(':' + digestUri)};
}

} // namespace platform
