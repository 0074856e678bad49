#pragma once
// The responses of the SASL mechanisms PLAIN (RFC 4616), CRAM-MD5
// (RFC 2195) and DIGEST-MD5 (RFC 2831), before base64.
#include <QByteArray>

#include <map>
#include <optional>

namespace platform {

// authzid (empty), NUL, user, NUL, password.
QByteArray PlainResponse(const QByteArray &user, const QByteArray &password);

// "user" SP the HMAC-MD5 of the challenge under the password, in lower hex.
QByteArray CramMd5Response(const QByteArray &user, const QByteArray &password, const QByteArray &challenge);

// The directives of a digest challenge: key (lower case) to value, quotes
// and escapes removed. Empty when the text is not a directive list.
std::optional<std::multimap<QByteArray, QByteArray>> ParseDigestDirectives(const QByteArray &text);

struct DigestMd5Exchange
{
    QByteArray response;         // the client's answer to the challenge
    QByteArray expectedRspAuth;  // the value the server must prove itself with
};

// The answer to a DIGEST-MD5 challenge for `digestUri` ("smtp/" host), with
// qop "auth".
// Empty when the challenge lacks a nonce, does not offer "auth" or names
// another algorithm than md5-sess.
std::optional<DigestMd5Exchange> DigestMd5Respond(const QByteArray &challenge, const QByteArray &user,
                                                  const QByteArray &password, const QByteArray &digestUri,
                                                  const QByteArray &cnonce);

} // namespace platform
