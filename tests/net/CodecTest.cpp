// The codec and the frame reader: what goes out comes back, and every body that breaks a rule is
// refused with the fault that names the rule.
#include "net/Codec.h"
#include "net/Frames.h"
#include "net/Protocol.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <string>
#include <vector>

namespace {

using net::Fault;
using net::Message;
using net::Type;

// Fills every field of 32 bytes in these tests. The refusals below touch its size and not its
// contents.
const QByteArray k32(32, '\x5a');

// A body as it stands after the MAC is off: a valid header with seq 7 and ack 3, so that a refusal
// must come from the version, the type or the payload a test passes in.
QByteArray body(quint8 type, const QByteArray& payload, quint8 version = net::kVersion) {
    QByteArray bytes;
    bytes.append(char(version));
    bytes.append(char(type));
    // The size is given because the literal begins with a zero byte and would otherwise end there.
    bytes.append("\0\0\0\x07\0\0\0\x03", 8);
    return bytes + payload;
}

// Spells out bytes as numbers, zeros included, which a plain string literal would be cut at.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (const int v : values) {
        result.append(char(v));
    }
    return result;
}

Fault faultOf(const net::Checked<Message>& decoded) {
    const Fault* fault = std::get_if<Fault>(&decoded);
    return fault ? *fault : Fault::None;
}

// Compares all the fields and not just those the type uses, so a decoder that fills in a field
// that does not belong shows up too.
void expectSame(const Message& a, const Message& b) {
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.seq, b.seq);
    EXPECT_EQ(a.ack, b.ack);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.bytes, b.bytes);
    EXPECT_EQ(a.gameId, b.gameId);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.yes, b.yes);
    EXPECT_EQ(a.fault, b.fault);
}

TEST(Codec, EveryMessageComesBackAsItWent) {
    // Where a field has a range, both of its ends are here: ticks 0 and 11, digests 1 and 24, dice
    // 1 and 5. RefusesEveryBrokenBodyAfterAdmission takes the values just outside.
    std::vector<Message> messages = {
        Message::withName(QStringLiteral("Ёжик")),
        Message::withName(QString()),
        Message::withName(QStringLiteral("Анастасия Ив")),
        Message::throwing(0x1f, k32),
        Message::throwing(1, k32),
        Message::commit(k32),
        Message::reveal(k32),
        Message::returning(1),
        Message::returning(5),
        Message::tick(0),
        Message::tick(11),
        Message::digest(1, k32),
        Message::digest(24, k32),
        Message::ask(Message::NewGame),
        Message::answer(Message::PlayAgain, true),
        Message::answer(Message::NewGame, false),
        Message::bye(),
        Message::ping(),
        Message::faultOf(Fault::Altered),
        Message::faultOf(Fault::NoReveal),
    };
    quint32 seq = 1;
    for (Message& m : messages) {
        m.seq = seq++;
        // Needs all 32 bits, so an ack that is cut short or read as signed does not come back the
        // same.
        m.ack = 0xfffffffe;
        SCOPED_TRACE(int(m.type));
        const net::Checked<Message> decoded = net::decode(net::encode(m));
        ASSERT_EQ(faultOf(decoded), Fault::None);
        expectSame(std::get<Message>(decoded), m);
    }

    // The handshake's messages are filled in by hand, some as copies of another with the same
    // fields. They have a decoder of their own, which takes the types up to 9; decode refuses
    // those types.
    Message hello;
    hello.type = Type::Hello;
    hello.bytes = k32;
    Message challenge;
    challenge.type = Type::Challenge;
    challenge.gameId = QByteArray(16, '\x11');
    challenge.bytes = k32;
    Message proof;
    proof.type = Type::Proof;
    proof.bytes = k32;
    Message welcome = proof;
    welcome.type = Type::Welcome;
    Message refused;
    refused.type = Type::Refused;
    refused.fault = Fault::TooManyAttempts;
    Message gameClosed = refused;
    gameClosed.fault = Fault::GameClosed;
    Message resumeHello = challenge;
    resumeHello.type = Type::ResumeHello;
    Message resumeChallenge = hello;
    resumeChallenge.type = Type::ResumeChallenge;
    Message resumeProof = proof;
    resumeProof.type = Type::ResumeProof;
    // Handshake bodies have no seq and ack in their header. In the resume proof and welcome the
    // count travels in the payload, and `ack` holds it. Its four bytes differ, so a lost one would
    // show.
    resumeProof.ack = 0x01020304;
    Message resumeWelcome = resumeProof;
    resumeWelcome.type = Type::ResumeWelcome;
    for (const Message& m : {hello, challenge, proof, welcome, refused, gameClosed, resumeHello,
                             resumeChallenge, resumeProof, resumeWelcome}) {
        SCOPED_TRACE(int(m.type));
        const net::Checked<Message> decoded = net::decodeHandshake(net::encode(m));
        ASSERT_EQ(faultOf(decoded), Fault::None);
        expectSame(std::get<Message>(decoded), m);
    }
}

// Owns its label as a std::string, because some labels are put together while the test runs.
struct Refusal {
    std::string what;
    QByteArray body;
    Fault fault;
};

TEST(Codec, RefusesEveryBrokenBodyAfterAdmission) {
    // Values stand just past a limit where there is one: types 15 and 28 around the valid 16 to
    // 27, a header of 9 bytes instead of 10, category 12 after 11. The throw of 0x20 sets the bit
    // after the five that 0x1f uses.
    std::vector<Refusal> cases = {
        {"header cut short", body(16, {}).left(9), Fault::Malformed},
        {"other version", body(26, {}, 2), Fault::OtherVersion},
        {"type 15", body(15, {}), Fault::UnknownType},
        {"type 28", body(28, {}), Fault::UnknownType},
        {"a handshake type", body(3, k32), Fault::UnknownType},
        {"name of 49 bytes", body(16, QByteArray(49, 'a')), Fault::Malformed},
        {"name of 13 characters", body(16, "abcdefghijklm"), Fault::Malformed},
        {"name with a control character", body(16, "ab\x07"), Fault::Malformed},
        {"name with a right-to-left override", body(16, "ab\xe2\x80\xae"), Fault::Malformed},
        {"name with a byte-order mark",
         body(16, "\xef\xbb\xbf"
                  "ab"),
         Fault::Malformed},
        {"lone continuation byte", body(16, "a\x80"), Fault::Malformed},
        {"overlong encoding", body(16, "\xc0\xaf"), Fault::Malformed},
        {"encoded surrogate", body(16, "\xed\xa0\x80"), Fault::Malformed},
        {"sequence cut short", body(16, "a\xe2\x82"), Fault::Malformed},
        {"beyond U+10FFFF", body(16, "\xf4\x90\x80\x80"), Fault::Malformed},
        {"throw of no dice", body(17, bytes({0}) + k32), Fault::Malformed},
        {"throw of a sixth die", body(17, bytes({0x20}) + k32), Fault::Malformed},
        {"return of die 0", body(20, bytes({0})), Fault::Malformed},
        {"return of die 6", body(20, bytes({6})), Fault::Malformed},
        {"tick of category 12", body(21, bytes({12})), Fault::Malformed},
        {"digest after 0 ticks", body(22, bytes({0}) + k32), Fault::Malformed},
        {"digest after 25 ticks", body(22, bytes({25}) + k32), Fault::Malformed},
        {"ask of kind 0", body(23, bytes({0})), Fault::Malformed},
        {"ask of kind 3", body(23, bytes({3})), Fault::Malformed},
        {"answer of kind 3", body(24, bytes({3, 1})), Fault::Malformed},
        {"answer neither yes nor no", body(24, bytes({1, 2})), Fault::Malformed},
        {"fault 0", body(27, bytes({0})), Fault::Malformed},
        {"fault that names none", body(27, bytes({200})), Fault::Malformed},
    };
    // Every fixed-size payload one byte short and one byte long.
    const std::vector<std::pair<int, QByteArray>> exact = {
        {17, bytes({1}) + k32},
        {18, k32},
        {19, k32},
        {20, bytes({1})},
        {21, bytes({0})},
        {22, bytes({1}) + k32},
        {23, bytes({1})},
        {24, bytes({1, 1})},
        {25, {}},
        {26, {}},
        {27, bytes({15})},
    };
    for (const auto& [type, payload] : exact) {
        // The payload has to be accepted at its exact size first, so that the refusals of its two
        // variants can come from the size alone.
        ASSERT_EQ(faultOf(net::decode(body(type, payload))), Fault::None) << type;
        // Types 25 and 26 carry nothing and have no shorter form. The eleven types thus add nine
        // short cases and eleven long ones.
        if (!payload.isEmpty()) {
            cases.push_back({"type " + std::to_string(type) + " short",
                             body(type, payload.chopped(1)), Fault::Malformed});
        }
        cases.push_back({"type " + std::to_string(type) + " long", body(type, payload + 'x'),
                         Fault::Malformed});
    }
    for (const Refusal& c : cases) {
        EXPECT_EQ(faultOf(net::decode(c.body)), c.fault) << c.what;
    }
}

// The decoder calls a hello without the magic Malformed; it is the host's handshake that turns
// such a body into NotOurGame.
TEST(Codec, RefusesEveryBrokenAdmissionBody) {
    // Version, type, magic and 32 bytes: 38 in all. Several cases change one part of it.
    const QByteArray hello = bytes({1, 1}) + "ZRVK" + k32;
    const std::vector<Refusal> cases = {
        {"one byte", bytes({1}), Fault::Malformed},
        {"other version", bytes({2}) + hello.mid(1), Fault::OtherVersion},
        {"unknown type", bytes({1, 10}) + k32, Fault::UnknownType},
        {"a type after admission", bytes({1, 16}), Fault::UnknownType},
        {"hello without the magic", bytes({1, 1}) + "ZRVX" + k32, Fault::Malformed},
        {"hello short", hello.chopped(1), Fault::Malformed},
        {"hello long", hello + 'x', Fault::Malformed},
        {"challenge short", bytes({1, 2}) + QByteArray(16, 0) + k32.chopped(1), Fault::Malformed},
        {"proof long", bytes({1, 3}) + k32 + 'x', Fault::Malformed},
        {"welcome short", bytes({1, 4}) + k32.chopped(1), Fault::Malformed},
        {"refused for no reason", bytes({1, 5, 0}), Fault::Malformed},
        {"refused for reason 5", bytes({1, 5, 5}), Fault::Malformed},
        {"refused for a fault of the game", bytes({1, 5, 64}), Fault::Malformed},
        {"resume hello without the magic", bytes({1, 6}) + "ZRVX" + k32.left(16) + k32,
         Fault::Malformed},
        {"resume hello short", bytes({1, 6}) + "ZRVK" + k32.left(16) + k32.chopped(1),
         Fault::Malformed},
        {"resume challenge long", bytes({1, 7}) + k32 + 'x', Fault::Malformed},
        {"resume proof without its count", bytes({1, 8}) + k32, Fault::Malformed},
        {"resume welcome short", bytes({1, 9}) + bytes({0, 0, 0}) + k32, Fault::Malformed},
        {"refused without a reason", bytes({1, 5}), Fault::Malformed},
    };
    // Shows that the hello the cases are made from is itself accepted.
    ASSERT_EQ(faultOf(net::decodeHandshake(hello)), Fault::None);
    for (const Refusal& c : cases) {
        EXPECT_EQ(faultOf(net::decodeHandshake(c.body)), c.fault) << c.what;
    }
}

TEST(Codec, NamesAreCheckedAsTheyAreSent) {
    // Exactly twelve characters, the most allowed; the name two lines down has one more.
    EXPECT_TRUE(net::validName(QStringLiteral("Анастасия Ив")));
    // An empty name is valid in a message, unlike in an announcement.
    EXPECT_TRUE(net::validName(QString()));
    EXPECT_FALSE(net::validName(QStringLiteral("Анастасия Ива")));
    EXPECT_FALSE(net::validName(QStringLiteral("a\tb")));
    // Twelve characters of four bytes each are 48 bytes: the most a name may take.
    QString emoji;
    for (int i = 0; i < 12; ++i) {
        emoji += QString::fromUcs4(U"\U0001F3B2");
    }
    EXPECT_TRUE(net::validName(emoji));
    // Half of a surrogate pair is no character and has no valid UTF-8 form, so it could not be
    // sent.
    EXPECT_FALSE(net::validName(QString(QChar(0xd800))));
}

QByteArray stream(const std::vector<QByteArray>& bodies) {
    QByteArray all;
    for (const QByteArray& b : bodies) {
        all += net::frame(b);
    }
    return all;
}

// Feeds `input` to a reader `chunk` bytes at a time, as the link does; the bodies it gives.
std::vector<QByteArray> split(const QByteArray& input, qsizetype chunk, net::FrameReader& reader) {
    // The reader belongs to the caller and keeps a frame that is not complete yet, so a second
    // call goes on where the first one stopped.
    std::vector<QByteArray> bodies;
    // Moves on by what the reader took and not by whole chunks. An oversized reader takes nothing
    // more, so the loop must stop on it or run forever.
    for (qsizetype at = 0; at < input.size() && !reader.oversized();) {
        const qsizetype end = std::min(input.size(), at + chunk);
        while (at < end && !reader.oversized()) {
            // The reader may take less than it is offered. The rest of the chunk is offered again
            // after the finished body has been taken out, which is how one chunk can give several
            // bodies.
            at += reader.add(QByteArrayView(input).sliced(at, end - at));
            if (reader.ready()) {
                bodies.push_back(reader.take());
            }
        }
    }
    return bodies;
}

TEST(Frames, SplitsAStreamCutAnywhere) {
    // The shortest and the longest body a frame may hold, side by side, with two of ordinary size
    // after them.
    const std::vector<QByteArray> bodies = {QByteArray(1, 'a'), QByteArray(net::kMaxBody, 'b'),
                                            "third", QByteArray(300, 'c')};
    const QByteArray input = stream(bodies);
    // From single bytes, which also cut the length in two, up to the whole stream at once.
    for (qsizetype chunk = 1; chunk <= input.size(); ++chunk) {
        net::FrameReader reader;
        ASSERT_EQ(split(input, chunk, reader), bodies) << "in pieces of " << chunk;
        // The reader waits for the next length and has nothing left over from the last body.
        EXPECT_EQ(reader.wanted(), net::kLengthSize);
    }
    // One cut at every byte: the first part, then the rest.
    for (qsizetype cut = 0; cut <= input.size(); ++cut) {
        net::FrameReader reader;
        std::vector<QByteArray> got = split(input.left(cut), input.size(), reader);
        const std::vector<QByteArray> rest = split(input.mid(cut), input.size(), reader);
        got.insert(got.end(), rest.begin(), rest.end());
        ASSERT_EQ(got, bodies) << "cut at " << cut;
    }
}

TEST(Frames, RefusesALengthOfNothingOrOverTheLimitBeforeItsBody) {
    // Just below the valid lengths, just above them, and the largest value two bytes can hold.
    for (const int length : {0, net::kMaxBody + 1, 0xffff}) {
        char header[2];
        qToBigEndian(quint16(length), header);
        // A good frame goes in front to show that it still comes out, and 2000 bytes follow the
        // bad length as the start of the body it announces.
        const QByteArray input = stream({"ok"}) + QByteArray(header, 2) + QByteArray(2000, 'x');
        net::FrameReader reader;
        const std::vector<QByteArray> bodies = split(input, input.size(), reader);
        EXPECT_EQ(bodies, std::vector<QByteArray>{"ok"}) << length;
        EXPECT_TRUE(reader.oversized()) << length;
        // The refusal is final: the reader asks for nothing and takes nothing, since after a bad
        // length there is no telling where the next frame begins.
        EXPECT_EQ(reader.wanted(), 0) << length;
        EXPECT_EQ(reader.add("more"), 0) << length;
    }
}

} // namespace
