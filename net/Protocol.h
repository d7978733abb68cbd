#pragma once

#include <QtGlobal>

// Sizes and numbers of the wire protocol, version 1.
namespace net {

inline constexpr quint8 kVersion = 1;
// A frame is a 2-byte big-endian length and a body of 1 to kMaxBody bytes.
inline constexpr int kLengthSize = 2;
inline constexpr int kMaxBody = 1024;
inline constexpr int kMaxFrame = kLengthSize + kMaxBody;

inline constexpr quint16 kDefaultPort = 47474;
// The listener tries the default port and the nine after it.
inline constexpr int kPortsToTry = 10;

// The first bytes of a hello after its version and type.
inline constexpr char kMagic[] = "ZRVK";
inline constexpr int kMagicSize = 4;

inline constexpr int kNonceSize = 32;
inline constexpr int kGameIdSize = 16;
inline constexpr int kMacSize = 32;
inline constexpr int kDigestSize = 32;

// The two ends of a game; the byte is the one the dice commitments carry.
enum class Side : quint8 { Host = 'H', Guest = 'G' };

} // namespace net
