#pragma once

// The fixed inputs of the known answers that tests/net/peer.py prints (`peer.py answers`).
#include <QByteArray>

namespace knownanswers {

// Bytes from..from+count-1.
inline QByteArray run(int from, int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        bytes.append(char(from + i));
    }
    return bytes;
}

inline const QByteArray kGameId = run(0, 16);
inline const QByteArray kHostNonce = run(0x20, 32);
inline const QByteArray kGuestNonce = run(0x40, 32);

} // namespace knownanswers
