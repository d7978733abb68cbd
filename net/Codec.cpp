#include "Codec.h"

#include "Protocol.h"

#include <QList>
#include <QStringDecoder>
#include <QtEndian>

namespace net {

namespace {

constexpr int kHeaderSize = 2 + 4 + 4;
constexpr int kMaxNameBytes = 48;
constexpr int kMaxNameCharacters = 12;
constexpr int kCategories = 12;
constexpr int kTurns = 24;

void appendU32(QByteArray& body, quint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    body.append(bytes, 4);
}

quint8 byteAt(const QByteArray& body, qsizetype index) {
    return static_cast<quint8>(body[index]);
}

quint32 u32At(const QByteArray& body, qsizetype index) {
    return qFromBigEndian<quint32>(body.constData() + index);
}

// The payload size each type after admission must have; -1 for a name (0..48), 0 for none.
int payloadSize(Type type) {
    switch (type) {
    case Type::Name:
        return -1;
    case Type::Throw:
        return 1 + 32;
    case Type::Commit:
    case Type::Reveal:
        return 32;
    case Type::Return:
    case Type::Tick:
    case Type::Ask:
    case Type::Fault:
        return 1;
    case Type::Digest:
        return 1 + kDigestSize;
    case Type::Answer:
        return 2;
    case Type::Bye:
    case Type::Ping:
        return 0;
    default:
        return -2;
    }
}

Message made(Type type, quint8 value = 0, const QByteArray& bytes = {}) {
    Message m;
    m.type = type;
    m.value = value;
    m.bytes = bytes;
    return m;
}

// What a host may say when it refuses a guest or a returning guest.
bool refusalReason(quint8 value) {
    switch (static_cast<Fault>(value)) {
    case Fault::WrongCode:
    case Fault::Busy:
    case Fault::TooManyAttempts:
    case Fault::OtherVersion:
    case Fault::ResumeUnproven:
    case Fault::GameClosed:
        return true;
    default:
        return false;
    }
}

bool isKind(quint8 value) {
    return value == Message::NewGame || value == Message::PlayAgain;
}

} // namespace

Message Message::withName(const QString& name) {
    Message m = made(Type::Name);
    m.name = name;
    return m;
}

Message Message::throwing(quint8 mask, const QByteArray& commitment) {
    return made(Type::Throw, mask, commitment);
}

Message Message::commit(const QByteArray& commitment) {
    return made(Type::Commit, 0, commitment);
}

Message Message::reveal(const QByteArray& nonce) {
    return made(Type::Reveal, 0, nonce);
}

Message Message::returning(quint8 die) {
    return made(Type::Return, die);
}

Message Message::tick(quint8 category) {
    return made(Type::Tick, category);
}

Message Message::digest(quint8 ticks, const QByteArray& stateHash) {
    return made(Type::Digest, ticks, stateHash);
}

Message Message::ask(Kind kind) {
    return made(Type::Ask, kind);
}

Message Message::answer(Kind kind, bool yes) {
    Message m = made(Type::Answer, kind);
    m.yes = yes;
    return m;
}

Message Message::bye() {
    return made(Type::Bye);
}

Message Message::ping() {
    return made(Type::Ping);
}

Message Message::faultOf(net::Fault reason) {
    Message m = made(Type::Fault);
    m.fault = reason;
    return m;
}

bool validName(const QString& name) {
    if (!name.isValidUtf16() || name.toUtf8().size() > kMaxNameBytes) {
        return false;
    }
    const QList<uint> characters = name.toUcs4();
    if (characters.size() > kMaxNameCharacters) {
        return false;
    }
    for (const uint c : characters) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
    }
    return true;
}

std::optional<QString> nameFromUtf8(QByteArrayView utf8) {
    // A byte-order mark is kept, so that validName refuses it rather than dropping it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString name = decoder(utf8);
    if (decoder.hasError() || !validName(name)) {
        return std::nullopt;
    }
    return name;
}

QByteArray encode(const Message& m) {
    QByteArray body;
    body.append(static_cast<char>(kVersion));
    body.append(static_cast<char>(m.type));
    switch (m.type) {
    case Type::Hello:
        body.append(kMagic, kMagicSize);
        body.append(m.bytes);
        return body;
    case Type::Challenge:
        body.append(m.gameId);
        body.append(m.bytes);
        return body;
    case Type::Proof:
    case Type::Welcome:
        body.append(m.bytes);
        return body;
    case Type::Refused:
        body.append(static_cast<char>(m.fault));
        return body;
    case Type::ResumeHello:
        body.append(kMagic, kMagicSize);
        body.append(m.gameId);
        body.append(m.bytes);
        return body;
    case Type::ResumeChallenge:
        body.append(m.bytes);
        return body;
    case Type::ResumeProof:
    case Type::ResumeWelcome:
        appendU32(body, m.ack);
        body.append(m.bytes);
        return body;
    default:
        break;
    }
    appendU32(body, m.seq);
    appendU32(body, m.ack);
    switch (m.type) {
    case Type::Name:
        body.append(m.name.toUtf8());
        break;
    case Type::Throw:
    case Type::Return:
    case Type::Tick:
    case Type::Digest:
    case Type::Ask:
        body.append(static_cast<char>(m.value));
        body.append(m.bytes);
        break;
    case Type::Commit:
    case Type::Reveal:
        body.append(m.bytes);
        break;
    case Type::Answer:
        body.append(static_cast<char>(m.value));
        body.append(static_cast<char>(m.yes ? 1 : 0));
        break;
    case Type::Fault:
        body.append(static_cast<char>(m.fault));
        break;
    default:
        break;
    }
    return body;
}

Checked<Message> decodeHandshake(const QByteArray& body) {
    if (body.size() < 2) {
        return Fault::Malformed;
    }
    if (byteAt(body, 0) != kVersion) {
        return Fault::OtherVersion;
    }
    Message m;
    m.type = static_cast<Type>(byteAt(body, 1));
    const qsizetype size = body.size() - 2;
    switch (m.type) {
    case Type::Hello:
        if (size != kMagicSize + kNonceSize || body.mid(2, kMagicSize) != kMagic) {
            return Fault::Malformed;
        }
        m.bytes = body.mid(2 + kMagicSize);
        return m;
    case Type::Challenge:
        if (size != kGameIdSize + kNonceSize) {
            return Fault::Malformed;
        }
        m.gameId = body.mid(2, kGameIdSize);
        m.bytes = body.mid(2 + kGameIdSize);
        return m;
    case Type::Proof:
    case Type::Welcome:
        if (size != kMacSize) {
            return Fault::Malformed;
        }
        m.bytes = body.mid(2);
        return m;
    case Type::Refused: {
        if (size != 1 || !refusalReason(byteAt(body, 2))) {
            return Fault::Malformed;
        }
        m.fault = static_cast<Fault>(byteAt(body, 2));
        return m;
    }
    case Type::ResumeHello:
        if (size != kMagicSize + kGameIdSize + kNonceSize || body.mid(2, kMagicSize) != kMagic) {
            return Fault::Malformed;
        }
        m.gameId = body.mid(2 + kMagicSize, kGameIdSize);
        m.bytes = body.mid(2 + kMagicSize + kGameIdSize);
        return m;
    case Type::ResumeChallenge:
        if (size != kNonceSize) {
            return Fault::Malformed;
        }
        m.bytes = body.mid(2);
        return m;
    case Type::ResumeProof:
    case Type::ResumeWelcome:
        if (size != 4 + kMacSize) {
            return Fault::Malformed;
        }
        m.ack = u32At(body, 2);
        m.bytes = body.mid(2 + 4);
        return m;
    default:
        return Fault::UnknownType;
    }
}

Checked<Message> decode(const QByteArray& body) {
    if (body.size() < kHeaderSize) {
        return Fault::Malformed;
    }
    if (byteAt(body, 0) != kVersion) {
        return Fault::OtherVersion;
    }
    Message m;
    m.type = static_cast<Type>(byteAt(body, 1));
    m.seq = u32At(body, 2);
    m.ack = u32At(body, 6);
    const QByteArray payload = body.mid(kHeaderSize);
    const int size = payloadSize(m.type);
    if (size == -2) {
        return Fault::UnknownType;
    }
    if (size == -1 ? payload.size() > kMaxNameBytes : payload.size() != size) {
        return Fault::Malformed;
    }
    const quint8 first = size > 0 ? byteAt(payload, 0) : 0;
    bool valid = true;
    switch (m.type) {
    case Type::Name: {
        const std::optional<QString> name = nameFromUtf8(payload);
        m.name = name.value_or(QString());
        valid = name.has_value();
        break;
    }
    case Type::Throw:
        m.value = first;
        m.bytes = payload.mid(1);
        valid = first >= 1 && first <= 31;
        break;
    case Type::Commit:
    case Type::Reveal:
        m.bytes = payload;
        break;
    case Type::Return:
        m.value = first;
        valid = first >= 1 && first <= 5;
        break;
    case Type::Tick:
        m.value = first;
        valid = first < kCategories;
        break;
    case Type::Digest:
        m.value = first;
        m.bytes = payload.mid(1);
        valid = first >= 1 && first <= kTurns;
        break;
    case Type::Ask:
        m.value = first;
        valid = isKind(first);
        break;
    case Type::Answer:
        m.value = first;
        m.yes = byteAt(payload, 1) == 1;
        valid = isKind(first) && byteAt(payload, 1) <= 1;
        break;
    case Type::Fault: {
        const std::optional<Fault> reason = faultFromWire(first);
        m.fault = reason.value_or(Fault::None);
        valid = reason.has_value();
        break;
    }
    default:
        break;
    }
    if (!valid) {
        return Fault::Malformed;
    }
    return m;
}

} // namespace net
