#pragma once
#include <QString>

// Stored passwords are Argon2id hash strings (libsodium crypto_pwhash_str);
// the password itself is never written anywhere.
namespace PasswordHash {

// The work each new hash costs. The program always uses Standard; a test
// process that creates hundreds of users may lower it for itself. A hash
// carries its own cost, so any stored hash verifies whatever is set.
enum class Cost { Standard, Minimal };
void setCost(Cost cost);
Cost cost();

QString hash(const QString &password);
// Exact: letter case and blanks count.
bool verify(const QString &stored, const QString &typed);
// True when the text is one of our hash strings.
bool isHash(const QString &stored);

// New or changed passwords have at least kMinimumLength characters and at
// most kMaximumLength: a hash is the same size whatever the length, so the
// upper bound only keeps the boxes and the hashing time reasonable.
constexpr int kMinimumLength = 8;
constexpr int kMaximumLength = 64;
// Empty when `password` may be set, else the message that refuses it.
QString refusal(const QString &password);

} // namespace PasswordHash
