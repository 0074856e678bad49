/*
 * Wraps OpenSSL's one-shot digest, MAC and random calls into QByteArray results, with failure
 * shown as an empty array or nullopt. MD4 comes from a LegacyDigests object built on the first Md4
 * call. Md5 and HmacMd5 pass no library context and so use the default one.
 */
#include "platform/smtp/SmtpCrypto.h"

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <memory>

namespace platform {
namespace {

QByteArray digest(const EVP_MD *md, const QByteArray &data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A null digest or a failed EVP_Digest both give an empty array.
    if (!md || !EVP_Digest(data.constData(), size_t(data.size()), out, &length, md, nullptr))
        return {};
    return QByteArray(reinterpret_cast<const char *>(out), qsizetype(length));
}

// One library context with the legacy provider, made on first use and kept
// for the process's life.
class LegacyDigests
{
public:
    LegacyDigests()
    {
        m_context = OSSL_LIB_CTX_new();
        // If the provider does not load, m_md4 stays null and every Md4 call returns nullopt.
        if (m_context && OSSL_PROVIDER_load(m_context, "legacy"))
            m_md4 = EVP_MD_fetch(m_context, "MD4", nullptr);
    }
    const EVP_MD *md4() const { return m_md4; }

private:
    OSSL_LIB_CTX *m_context = nullptr;
    EVP_MD *m_md4 = nullptr;
};

} // namespace

QByteArray Md5(const QByteArray &data)
{
    return digest(EVP_md5(), data);
}

QByteArray HmacMd5(const QByteArray &key, const QByteArray &data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t length = 0;
    // A failure returns an empty array rather than a partial MAC.
    if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "MD5", nullptr, key.constData(), size_t(key.size()),
                   reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()), out, sizeof out,
                   &length))
        return {};
    return QByteArray(reinterpret_cast<const char *>(out), qsizetype(length));
}

std::optional<QByteArray> Md4(const QByteArray &data)
{
    // A function-local static, built once on first call; C++ makes that initialisation run only
    // once even across threads.
    static const LegacyDigests digests;
    if (!digests.md4())
        return std::nullopt;
    QByteArray out = digest(digests.md4(), data);
    // An empty result means EVP_Digest failed.
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

QByteArray RandomBytes(int count)
{
    QByteArray out(count, '\0');
    // Only a result of 1 counts as success; otherwise the zero-filled buffer is discarded.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), count) != 1)
        return {};
    return out;
}

} // namespace platform
