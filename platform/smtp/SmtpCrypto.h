#pragma once
// The digests the SASL mechanisms need, from OpenSSL.
#include <QByteArray>

#include <optional>

namespace platform {

QByteArray Md5(const QByteArray &data);
QByteArray HmacMd5(const QByteArray &key, const QByteArray &data);
// MD4 lives in OpenSSL's legacy provider, loaded into a library context of
// its own so the process's default context stays as it is. Empty when the
// provider cannot be loaded.
std::optional<QByteArray> Md4(const QByteArray &data);
// Bytes from OpenSSL's generator; empty on failure.
QByteArray RandomBytes(int count);

} // namespace platform
