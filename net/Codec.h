#pragma once

#include "Fault.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

// The bodies of the protocol's messages, without the frame's length and without the MAC: pure
// functions, no socket.
//
// Admission (no MAC):           version, type, fields
// After admission (MAC after):  version, type, u32 seq, u32 ack, payload
namespace net {

enum class Type : quint8 {
    // Admission
    Hello = 1,
    Challenge = 2,
    Proof = 3,
    Welcome = 4,
    Refused = 5,
    // A guest returning to a game whose connection dropped
    ResumeHello = 6,
    ResumeChallenge = 7,
    ResumeProof = 8,
    ResumeWelcome = 9,
    // After admission
    Name = 16,
    Throw = 17,
    Commit = 18,
    Reveal = 19,
    Return = 20,
    Tick = 21,
    Digest = 22,
    Ask = 23,
    Answer = 24,
    Bye = 25,
    Ping = 26,
    Fault = 27,
};

// What one message carries; the fields a type does not use stay empty.
//
//   type       value                      bytes (32)                  other
//   Hello                                 guest nonce
//   Challenge                             host nonce                  gameId (16)
//   Proof      -                          MAC
//   Welcome    -                          MAC
//   Refused                                                           fault: why
//   ResumeHello                           guest nonce                 gameId (16)
//   ResumeChallenge                       host nonce
//   ResumeProof    ack: received so far   MAC
//   ResumeWelcome  ack: received so far   MAC
//   Name                                                              name
//   Throw      mask of the dice, 1..31    commitment
//   Commit                                commitment
//   Reveal                                nonce
//   Return     die, 1..5
//   Tick       category, 0..11
//   Digest     ticks so far, 1..24        SHA-256 of the game state
//   Ask        kind: 1 new game, 2 play again
//   Answer     kind, as in Ask                                        yes
//   Fault                                                             fault: why
struct Message {
    enum Kind : quint8 { NewGame = 1, PlayAgain = 2 };

    Type type = Type::Ping;
    quint32 seq = 0;
    quint32 ack = 0;
    quint8 value = 0;
    QByteArray bytes;
    QByteArray gameId;
    QString name;
    bool yes = false;
    net::Fault fault = net::Fault::None;

    static Message withName(const QString& name);
    static Message throwing(quint8 mask, const QByteArray& commitment);
    static Message commit(const QByteArray& commitment);
    static Message reveal(const QByteArray& nonce);
    static Message returning(quint8 die);
    static Message tick(quint8 category);
    static Message digest(quint8 ticks, const QByteArray& stateHash);
    static Message ask(Kind kind);
    static Message answer(Kind kind, bool yes);
    static Message bye();
    static Message ping();
    static Message faultOf(net::Fault reason);
};

// A name as the `name` message carries it: at most 48 bytes of UTF-8, at most 12 characters, no
// control or format characters (they could rearrange the other screen's sentences).
bool validName(const QString& name);

// A name from its UTF-8 bytes as they travel; nullopt for bytes that are not UTF-8 or a name
// validName refuses.
std::optional<QString> nameFromUtf8(QByteArrayView utf8);

// The body of a message. An admission message gets its fields; a later one its seq, ack and
// payload (the session adds the MAC). Fields out of range are the caller's fault: they are
// written as they are, and the other side refuses them.
QByteArray encode(const Message& message);

// An admission or resume body: Hello to Refused, ResumeHello to ResumeWelcome.
Checked<Message> decodeHandshake(const QByteArray& body);

// A body after admission, its MAC already checked and removed: version, type, seq, ack and a
// payload of exactly its type's size, every field in range.
Checked<Message> decode(const QByteArray& body);

} // namespace net
