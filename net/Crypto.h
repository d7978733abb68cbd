#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <initializer_list>

// The few primitives of the protocol, all from QtCore and QtNetwork.
namespace net {

// PBKDF2 iterations for the key of an invitation code: about 50 ms in the release build on the
// development machine. Changing it changes the protocol (both sides must agree).
inline constexpr int kKeyIterations = 30000;

// Bytes from the system's secure random source.
QByteArray secureRandom(int size);

// HMAC-SHA-256 of the parts, one after the other.
QByteArray hmac(const QByteArray& key, std::initializer_list<QByteArrayView> parts);

// SHA-256 of the parts, one after the other.
QByteArray sha256(std::initializer_list<QByteArrayView> parts);

// Equal bytes, in a time that depends only on the sizes.
bool sameInConstantTime(QByteArrayView a, QByteArrayView b);

// K = PBKDF2-HMAC-SHA-256(code, "zorviki/1" || game id, kKeyIterations, 32 bytes).
QByteArray deriveKey(const QByteArray& code, const QByteArray& gameId);

} // namespace net
