/*
 * Wraps Qt's hash, HMAC, PBKDF2 and system random generator in the fixed forms the protocol uses,
 * as stateless functions that return fresh byte arrays.
 */
#include "Crypto.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <vector>

namespace net {

// The generator fills 32-bit words, so the size is rounded up to whole words and the surplus
// dropped: 5 bytes take 2 words, of which 3 bytes go unused. size must not be negative.
QByteArray secureRandom(int size) {
    std::vector<quint32> words((size + 3) / 4);
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    QByteArray bytes(size, Qt::Uninitialized);
    std::memcpy(bytes.data(), words.data(), static_cast<std::size_t>(size));
    std::fill(words.begin(), words.end(), 0);
    return bytes;
}

QByteArray hmac(const QByteArray& key, std::initializer_list<QByteArrayView> parts) {
    QMessageAuthenticationCode code(QCryptographicHash::Sha256, key);
    for (const QByteArrayView part : parts) {
        code.addData(part.data(), part.size());
    }
    return code.result();
}

QByteArray sha256(std::initializer_list<QByteArrayView> parts) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArrayView part : parts) {
        hash.addData(part);
    }
    return hash.result();
}

// Differences are OR-ed together without leaving the loop early, so the time does not tell where
// the first unequal byte is.
bool sameInConstantTime(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

QByteArray deriveKey(const QByteArray& code, const QByteArray& gameId) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code,
                                              QByteArrayLiteral("zorviki/1") + gameId,
                                              kKeyIterations, 32);
}

} // namespace net
