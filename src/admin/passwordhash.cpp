/*
 * Hashes and checks passwords with libsodium's Argon2id strings. hash() and verify() each run the
 * one-time library start first, and hash() reads the process-wide cost set by setCost(). verify()
 * needs no cost, because the stored string carries its own parameters and salt.
 */
#include "admin/passwordhash.h"

#include <sodium.h>

#include <atomic>
#include <stdexcept>

namespace {
std::atomic<PasswordHash::Cost> g_cost{PasswordHash::Cost::Standard};

void ensureInit()
{
    // The library is initialised once per process; a failure is kept, so every later call throws
    // too.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium could not be initialised");
}
}

namespace PasswordHash {

void setCost(Cost c)
{
    g_cost = c;
}

Cost cost()
{
    return g_cost;
}

QString hash(const QString &password)
{
    ensureInit();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const bool standard = g_cost == Cost::Standard;
    // Minimal uses the library's lowest limits, far cheaper than the interactive ones.
    const unsigned long long ops = standard ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN;
    const size_t mem = standard ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN;
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), ops, mem) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verify(const QString &stored, const QString &typed)
{
    // A blank or unhashed stored value is refused here, before libsodium sees it.
    if (!isHash(stored))
        return false;
    ensureInit();
    const QByteArray h = stored.toLatin1();
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

bool isHash(const QString &stored)
{
    // The library writes a hash plus its closing null into STRBYTES bytes, so a real hash is
    // always shorter than that.
    return stored.startsWith(QLatin1String("$argon2id$")) && stored.size() < crypto_pwhash_STRBYTES;
}

QString refusal(const QString &password)
{
    // size() counts UTF-16 units: seven characters are refused, eight pass, and 65 are refused.
    if (password.size() < kMinimumLength || password.size() > kMaximumLength)
        return QStringLiteral("The password must have %1 to %2 characters.").arg(kMinimumLength).arg(kMaximumLength);
    return QString();
}

} // namespace PasswordHash
