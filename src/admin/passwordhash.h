#pragma once
#include <QString>

// Stored passwords are Argon2id hash strings (libsodium crypto_pwhash_str);
// the password itself is never written anywhere.
namespace PasswordHash {

QString hash(const QString &password);
// Exact: letter case and blanks count.
bool verify(const QString &stored, const QString &typed);
// True when the text is one of our hash strings.
bool isHash(const QString &stored);

} // namespace PasswordHash
