// Admission and the session without sockets: the keys and proofs against the answers of the
// Python peer (tests/net/peer.py answers), the handshakes' refusals, and the checks of every
// message after admission.
#include "net/Codec.h"
#include "net/Crypto.h"
#include "net/Handshake.h"
#include "net/Session.h"

#include "KnownAnswers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using net::Fault;
using net::Message;
using net::Step;
using net::Type;

using knownanswers::kGameId;
using knownanswers::kGuestNonce;
using knownanswers::kHostNonce;
// Parsed once, when the program starts, and dereferenced at once, so the text must be a valid
// code. The dashes are for the reader: the key test derives the same key from the nine characters
// without them.
const net::InviteCode kCode = *net::InviteCode::parse(u"K7M-4QX-9TR");
// Differs from kCode in the last character alone. It parses as a code, so a host can refuse it
// only by its proof and not by its form.
const net::InviteCode kOtherCode = *net::InviteCode::parse(u"K7M-4QX-9TS");
// An address from the range reserved for documentation. The door counts failures by address, so
// the tests that lock a guest out and let it return must all name this one.
const QHostAddress kGuestAddress(QStringLiteral("192.0.2.7"));

// From the Python peer.
const QByteArray kKey =
    QByteArray::fromHex("f8bf118bcaf80764812ef610560c96a4d3f54fba5851837a6bfe718bb2385a3e");
// Holds for kGuestNonce and kHostNonce alone: a handshake that is left to choose its own nonces
// gives another proof.
const QByteArray kGuestProof =
    QByteArray::fromHex("75706ac2c034a45e4a70330da83293f1d64c99193b87d01c5674b6cfb0b46f19");
const QByteArray kHostProof =
    QByteArray::fromHex("67d4c62ed1672ca0987789a0a88adf55ef8408c947ffe4309c11de78588d34a7");
// The host's tick of category 7 (seq 1, ack 0), and the guest's name "Ёжик" (seq 1, ack 1).
const QByteArray kHostTick = QByteArray::fromHex(
    "01150000000100000000072751e6d495dc300594bba3e8cf3ae80008769ad5e0f654cb7b50b5b5e36fdd63");
const QByteArray kGuestName =
    QByteArray::fromHex("01100000000100000001d081d0b6d0b8d0baba8b6c9ebe4b84558d8a0165600bdd542f9da4"
                        "7130db25e9d7b454d381e26473");

net::HostSecrets secrets() {
    return {kGameId, kKey};
}

// A body that does not decode is recorded as a failure and gives an empty Message, so the caller's
// next comparison fails as well instead of std::get throwing.
Message decoded(const QByteArray& body) {
    const net::Checked<Message> m = net::decodeHandshake(body);
    EXPECT_TRUE(std::holds_alternative<Message>(m));
    return std::holds_alternative<Message>(m) ? std::get<Message>(m) : Message();
}

// Fault::None stands for a message that opened, so success and every refusal can be compared in
// the same way.
Fault faultOf(const net::Checked<Message>& opened) {
    const Fault* fault = std::get_if<Fault>(&opened);
    return fault ? *fault : Fault::None;
}

// Walks the whole admission with fixed nonces: hello, challenge, the guest's proof, the host's
// proof. Each reply goes straight into the other side's take, and the sessions that come out must
// then seal the very bytes the peer sealed.
TEST(Admission, KeyAndProofsMatchThePythonPeer) {
    EXPECT_EQ(net::deriveKey("K7M4QX9TR", kGameId), kKey);

    net::Door door(5, 60s);
    net::GuestHandshake guest(kCode, kGuestNonce);
    net::HostHandshake host(secrets(), door, kGuestAddress, kHostNonce);
    const Step challenge = host.take(guest.opening());
    // The guest can prove the code only after the challenge, which brings it the host's nonce and
    // the game id.
    const Step proof = guest.take(challenge.reply);
    EXPECT_EQ(decoded(proof.reply).bytes, kGuestProof);
    Step welcome = host.take(proof.reply);
    EXPECT_EQ(decoded(welcome.reply).bytes, kHostProof);
    Step admitted = guest.take(welcome.reply);
    // Both sessions are dereferenced below, so the test must stop here if either side was not
    // admitted.
    ASSERT_TRUE(welcome.session && admitted.session);
    EXPECT_EQ(welcome.fault, Fault::None);
    EXPECT_EQ(admitted.fault, Fault::None);

    // The session keys, through the messages each side seals and opens.
    net::Session& hostSession = *welcome.session;
    net::Session& guestSession = *admitted.session;
    EXPECT_EQ(hostSession.seal(Message::tick(7)), kHostTick);
    // Opens the peer's bytes rather than the host session's own, so both directions are tied to
    // the recorded answer and not merely to each other.
    const net::Checked<Message> tick = guestSession.open(kHostTick);
    ASSERT_EQ(faultOf(tick), Fault::None);
    EXPECT_EQ(std::get<Message>(tick).value, 7);
    EXPECT_EQ(guestSession.seal(Message::withName(QStringLiteral("Ёжик"))), kGuestName);
    const net::Checked<Message> name = hostSession.open(kGuestName);
    ASSERT_EQ(faultOf(name), Fault::None);
    EXPECT_EQ(std::get<Message>(name).name, QStringLiteral("Ёжик"));
    // The host sealed one tick, and the guest's name carried ack 1, so nothing is left to keep.
    // The guest's name is still unacknowledged, because the host has sent nothing since it
    // arrived.
    EXPECT_EQ(hostSession.unacknowledged(), 0);
    EXPECT_EQ(guestSession.unacknowledged(), 1);
}

// The host's answer to a whole attempt of a guest with `code`: the guest's final step.
struct Attempt {
    // The last step the host took: its answer to the proof, or its refusal if it stopped at the
    // hello.
    Step host;
    Step guest;
};

// Runs hello, challenge, proof and welcome between two new handshakes. What lasts from one call to
// the next is the door, which is how repeated attempts add up. Nonces are left out, so no test may
// compare the bytes of these proofs.
Attempt attempt(net::Door& door, const net::InviteCode& code) {
    net::GuestHandshake guest(code);
    net::HostHandshake host(secrets(), door, kGuestAddress);
    Attempt a;
    a.host = host.take(guest.opening());
    // Refused at the hello: the reply is a refusal and not a challenge. The guest takes it to
    // learn the reason, and there is no proof to send on.
    if (a.host.fault != Fault::None) {
        a.guest = guest.take(a.host.reply);
        return a;
    }
    a.guest = guest.take(a.host.reply);
    // Replaces the step that held the challenge, so the caller sees the verdict on the proof.
    a.host = host.take(a.guest.reply);
    a.guest = guest.take(a.host.reply);
    return a;
}

// The block of an hour cannot run out during the test. Each of the five wrong attempts gets as far
// as its proof and counts one failure; the sixth meets a closed door.
TEST(Admission, AWrongCodeIsRefusedAndFiveLockTheAddressOut) {
    net::Door door(5, 1h);
    for (int i = 0; i < 5; ++i) {
        const Attempt a = attempt(door, kOtherCode);
        EXPECT_EQ(a.host.fault, Fault::WrongCode);
        EXPECT_EQ(decoded(a.host.reply).fault, Fault::WrongCode);
        EXPECT_EQ(a.guest.fault, Fault::WrongCode);
        // The guest did not find this fault itself but was told it in the host's refusal.
        EXPECT_TRUE(a.guest.byPeer);
    }
    // Refused at its hello, before any key is computed; the right code too, and only there.
    Attempt a = attempt(door, kCode);
    EXPECT_EQ(a.host.fault, Fault::TooManyAttempts);
    EXPECT_EQ(a.guest.fault, Fault::TooManyAttempts);
    // The IPv4-mapped IPv6 form must count as the same address, or a guest could be locked out
    // under one form and admitted under the other.
    EXPECT_EQ(door.admits(QHostAddress(QStringLiteral("::ffff:192.0.2.7"))),
              Fault::TooManyAttempts);
    // The block belongs to one address: its neighbour still gets in.
    EXPECT_EQ(door.admits(QHostAddress(QStringLiteral("192.0.2.8"))), Fault::None);

    // Failures are forgotten after the block: with none, five never lock anyone out.
    net::Door forgetful(5, 0ms);
    // Six failures are one more than the limit of five, so a door that kept them would refuse the
    // right code below.
    for (int i = 0; i < 6; ++i) {
        attempt(forgetful, kOtherCode);
    }
    a = attempt(forgetful, kCode);
    EXPECT_TRUE(a.host.session && a.guest.session);
}

// Calls failed directly, without handshakes, so that the five failures fall well inside the two
// seconds of the block.
TEST(Admission, ALockedOutAddressIsLetInAgainAfterTheBlock) {
    net::Door door(5, 2s);
    QElapsedTimer clock;
    // Started before the first failure, so a block counted from any of the five cannot end before
    // this clock shows 2000 ms.
    clock.start();
    for (int i = 0; i < 5; ++i) {
        door.failed(kGuestAddress);
    }
    ASSERT_EQ(door.admits(kGuestAddress), Fault::TooManyAttempts);
    // Asks every 10 ms instead of sleeping for the whole block. The limit of 20 seconds ends the
    // loop if the door stays shut, and the check after it then fails instead of the test hanging.
    while (door.admits(kGuestAddress) != Fault::None && clock.elapsed() < 20'000) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(door.admits(kGuestAddress), Fault::None);
    // Tells a block that ran its full time from one that was lifted early.
    EXPECT_GE(clock.elapsed(), 2000);
}

// The host asks the door twice, at the hello and again at the proof, because a game may start
// between the two. The first half covers the hello, the second the proof.
TEST(Admission, ABusyHostRefusesAtTheHelloAndAtTheProof) {
    net::Door door(5, 1h);
    door.setBusy(true);
    Attempt a = attempt(door, kCode);
    EXPECT_EQ(a.host.fault, Fault::Busy);
    EXPECT_EQ(a.guest.fault, Fault::Busy);

    // A game that starts while the guest proves its code.
    door.setBusy(false);
    net::GuestHandshake guest(kCode);
    net::HostHandshake host(secrets(), door, kGuestAddress);
    const Step challenge = host.take(guest.opening());
    // Set after the challenge has gone out, so the hello was accepted and only the check at the
    // proof can refuse.
    door.setBusy(true);
    // The guest's code is right here, so the refusal can come from nothing but the busy door.
    const Step refused = host.take(guest.take(challenge.reply).reply);
    EXPECT_FALSE(refused.session);
    EXPECT_EQ(decoded(refused.reply).fault, Fault::Busy);
}

// A hello of another version gets a refusal, so that its sender can tell its player why. Anything
// that is not a hello of the game gets silence, so a stranger's program learns nothing from the
// reply.
TEST(Admission, TheHostAnswersOtherVersionsAndNothingElse) {
    net::Door door(5, 1h);
    // One hello serves all the cases. The handshake that made it may go at once, since nothing is
    // given back to it.
    const QByteArray hello = net::GuestHandshake(kCode).opening();
    const struct {
        const char* what;
        // Made from the valid hello by changing one part: byte 0 is the version, byte 1 the type
        // and bytes 2 to 5 the magic. The longer hello of version 2 shows that the version is
        // judged before the length.
        QByteArray body;
        Fault fault;
        // Whether the host sends a refusal back or leaves the reply empty.
        bool answered;
    } cases[] = {
        {"hello of version 2", char(2) + hello.mid(1), Fault::OtherVersion, true},
        {"hello of version 2, longer", char(2) + hello.mid(1) + "more", Fault::OtherVersion, true},
        {"hello without the magic", hello.left(2) + "HTTP" + hello.mid(6), Fault::NotOurGame,
         false},
        {"hello cut short", hello.chopped(1), Fault::NotOurGame, false},
        {"proof first", QByteArray("\x01\x03") + kGuestProof, Fault::NotOurGame, false},
        {"text", "GET / HTTP/1.1", Fault::NotOurGame, false},
    };
    for (const auto& c : cases) {
        // A new handshake for each case, since each body has to be the first thing its host
        // receives. The door is shared, so failures would add up.
        net::HostHandshake host(secrets(), door, kGuestAddress);
        const Step step = host.take(c.body);
        EXPECT_EQ(step.fault, c.fault) << c.what;
        EXPECT_EQ(!step.reply.isEmpty(), c.answered) << c.what;
        if (c.answered) {
            EXPECT_EQ(decoded(step.reply).fault, c.fault) << c.what;
        }
    }
    // Something else where the proof belongs.
    net::HostHandshake host(secrets(), door, kGuestAddress);
    // This hello is accepted, which moves the host on to waiting for a proof. The same bytes are
    // then out of place.
    host.take(hello);
    const Step step = host.take(hello);
    EXPECT_EQ(step.fault, Fault::NotOurGame);
    EXPECT_TRUE(step.reply.isEmpty());
    // None of these refusals counts as a wrong code. Five of them were NotOurGame, the one just
    // above included, which alone would have reached the limit of five.
    EXPECT_EQ(door.admits(kGuestAddress), Fault::None);
}

// Proof goes both ways: a guest must not accept a host merely because that host accepted it.
TEST(Admission, TheGuestRefusesAHostThatCannotProveTheCode) {
    net::Door door(5, 1h);
    net::GuestHandshake guest(kCode);
    net::HostHandshake host(secrets(), door, kGuestAddress);
    const Step proof = guest.take(host.take(guest.opening()).reply);
    Message welcome = decoded(host.take(proof.reply).reply);
    // Flips one bit in the last of the 32 proof bytes. The welcome still decodes, so the
    // comparison of the proofs is what must refuse it, down to its last byte.
    welcome.bytes[31] = char(welcome.bytes[31] ^ 1);
    const Step step = guest.take(net::encode(welcome));
    EXPECT_EQ(step.fault, Fault::HostUnproven);
    // The guest found this out itself; the host had sent a welcome and no refusal.
    EXPECT_FALSE(step.byPeer);
    EXPECT_FALSE(step.session);

    // A host that answers with something else, or in another version: not one of ours.
    for (const QByteArray& reply :
         {QByteArray("\x01\x04") + kHostProof, QByteArray("garbage"), QByteArray("\x02\x05\x01")}) {
        net::GuestHandshake g(kCode);
        // The hello itself is not needed, but the guest must have sent it before a reply is due.
        // Each reply then stands where the challenge belongs.
        g.opening();
        const Step s = g.take(reply);
        EXPECT_EQ(s.fault, Fault::NotOurGame);
        EXPECT_FALSE(s.session);
    }
}

// Two sides admitted with the Python peer's values.
struct Pair {
    // Built directly from the key, the game id and both nonces, with no handshake. Both sides must
    // be given the host's nonce first and the guest's second, or their keys differ and neither
    // opens the other's messages.
    net::Session host{net::Side::Host, kKey, kGameId, kHostNonce, kGuestNonce};
    net::Session guest{net::Side::Guest, kKey, kGameId, kHostNonce, kGuestNonce};
};

// A body sealed with the guest's key as it is, whatever it holds.
QByteArray sealedByGuest(const QByteArray& unsigned_) {
    // Repeats the session's key derivation: a shared key from the invite key, the game id and both
    // nonces, then a key for this direction, then the MAC over the whole body. The session's own
    // seal numbers its messages itself, so it could not make the wrong numbers the tests need. The
    // labels must match the session's, or every case ends as Altered.
    const QByteArray shared =
        net::hmac(kKey, {"zorviki/1 session", kGameId, kHostNonce, kGuestNonce});
    return unsigned_ + net::hmac(net::hmac(shared, {"guest to host"}), {unsigned_});
}

QByteArray unsignedBody(int version, int type, quint32 seq, quint32 ack,
                        const QByteArray& payload) {
    // The ten bytes of the header and then the payload, without a MAC: version, type, seq and ack,
    // the last two as four bytes each.
    QByteArray bytes;
    bytes.append(char(version));
    bytes.append(char(type));
    for (const quint32 v : {seq, ack}) {
        // Highest byte first, with shifts of 24, 16, 8 and 0: a seq of 5 becomes 00 00 00 05.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.append(char((v >> shift) & 0xff));
        }
    }
    return bytes + payload;
}

// The order of the steps matters: the altered copies are tried first, and the untouched message
// must still open after them, which shows that a refused message does not move the count.
TEST(Session, RefusesAlteredReplayedAndUnorderedMessages) {
    Pair p;
    const QByteArray first = p.guest.seal(Message::tick(3));
    // Any byte changed, the MAC's own included.
    for (qsizetype i = 0; i < first.size(); ++i) {
        QByteArray altered = first;
        altered[i] = char(altered[i] ^ 0x10);
        EXPECT_EQ(faultOf(p.host.open(altered)), Fault::Altered) << i;
    }
    // The tick takes 43 bytes: 10 of header, 1 of payload, 32 of MAC. With 42 there is still room
    // for a header and a MAC, so it is the MAC that fails. With 41 there is not, and the body is
    // malformed before any MAC is computed.
    EXPECT_EQ(faultOf(p.host.open(first.chopped(1))), Fault::Altered);
    EXPECT_EQ(faultOf(p.host.open(first.left(41))), Fault::Malformed);
    // The other direction's key does not open it.
    EXPECT_EQ(faultOf(p.guest.open(first)), Fault::Altered);

    ASSERT_EQ(faultOf(p.host.open(first)), Fault::None);
    // The message is genuine, but it has seq 1 and the host now waits for 2.
    EXPECT_EQ(faultOf(p.host.open(first)), Fault::Replayed);
    // Sealed and not delivered: it uses up seq 2, so the next message has seq 3.
    p.guest.seal(Message::tick(4));
    const QByteArray third = p.guest.seal(Message::tick(5));
    // A gap gets the same fault as a repeat: the host takes the next number and no other.
    EXPECT_EQ(faultOf(p.host.open(third)), Fault::Replayed);
}

// Each body has a correct MAC, so the checks behind the MAC are reached. Where a body breaks two
// rules, the expected fault is that of the rule checked first: version, then seq, then ack, then
// type and fields. A payload of 0x0c is category 12, one past the last.
TEST(Session, ChecksTheVersionSeqAndAckInOrderBeforeTheFields) {
    const struct {
        const char* what;
        QByteArray body;
        Fault fault;
    } cases[] = {
        {"other version", unsignedBody(2, 21, 1, 0, "\x03"), Fault::OtherVersion},
        {"other version and seq", unsignedBody(2, 21, 5, 0, "\x03"), Fault::OtherVersion},
        {"seq 0", unsignedBody(1, 21, 0, 0, "\x03"), Fault::Replayed},
        {"seq 2 first", unsignedBody(1, 21, 2, 0, "\x03"), Fault::Replayed},
        {"seq 2 first, bad field", unsignedBody(1, 21, 2, 0, "\x0c"), Fault::Replayed},
        {"ack beyond what was sent", unsignedBody(1, 21, 1, 2, "\x03"), Fault::BadAck},
        {"ack beyond, bad field", unsignedBody(1, 21, 1, 2, "\x0c"), Fault::BadAck},
        {"bad field", unsignedBody(1, 21, 1, 1, "\x0c"), Fault::Malformed},
        {"unknown type", unsignedBody(1, 99, 1, 1, ""), Fault::UnknownType},
        {"all well", unsignedBody(1, 21, 1, 1, "\x03"), Fault::None},
    };
    for (const auto& c : cases) {
        // Fresh sessions for each case, so that seq 1 is the next number again.
        Pair p;
        // One message from the host makes an ack of 1 valid and an ack of 2 the first that claims
        // more than was sent.
        p.host.seal(Message::ping());
        EXPECT_EQ(faultOf(p.host.open(sealedByGuest(c.body))), c.fault) << c.what;
    }
}

// ---- a guest's return on a new connection ----

// The host's handshake for a new connection while `pair`'s game is on (or, with no pair, none is).
net::HostHandshake returning(net::Door& door, Pair* pair, QByteArray nonce = {}) {
    // The handshake gets a lookup from game id to running session. The lookup holds `pair` by
    // pointer, so the pair must outlive the handshake.
    return net::HostHandshake(secrets(), door, kGuestAddress, std::move(nonce),
                              [pair](QByteArrayView gameId) -> const net::Session* {
                                  // A null session means that no such game is on, which covers
                                  // both another id and no game at all.
                                  return pair && gameId == kGameId ? &pair->host : nullptr;
                              });
}

// A whole return of `guest` to a host: the final steps of both.
Attempt comeBack(net::HostHandshake& host, const net::Session& guest) {
    // Takes the guest's old session and needs no invite code: what is proved here is the session
    // itself.
    net::GuestResume resume(guest);
    Attempt a;
    a.host = host.take(resume.opening());
    a.guest = resume.take(a.host.reply);
    // After a refusal at the hello the guest has taken the reason and has no proof to give, so
    // both steps stay as they are.
    if (a.host.fault == Fault::None) {
        a.host = host.take(a.guest.reply);
        a.guest = resume.take(a.host.reply);
    }
    return a;
}

TEST(Resume, ProofsMatchThePythonPeer) {
    Pair p;
    const QByteArray hostAgain = knownanswers::run(0x60, 32);
    const QByteArray guestAgain = knownanswers::run(0x80, 32);
    // The count is passed in and becomes part of the proof: this pair has exchanged nothing, yet 3
    // and 5 are proved. Hex is compared so that a failure prints readable text.
    EXPECT_EQ(p.guest.resumeProof(net::Side::Guest, hostAgain, guestAgain, 3).toHex(),
              "6d13f8acf94426a91162a46df9ecde066e5fc2f942daddb64606128cd779fb6f");
    EXPECT_EQ(p.host.resumeProof(net::Side::Host, hostAgain, guestAgain, 5).toHex(),
              "44cd04aecabdf6a3b4b33eede004d3bca27dbe07e455af985d4ffc59dbe8fc64");
}

TEST(Resume, TheSameGuestReturnsAndEachSideLearnsWhatTheOtherHas) {
    Pair p;
    p.guest.open(p.host.seal(Message::tick(0)));
    // Sealed and not delivered, like the guest's ping below: what was on its way when the
    // connection broke.
    p.host.seal(Message::tick(1));
    p.guest.seal(Message::ping());
    net::Door door(5, 1h);
    door.setBusy(true); // a game is on: admissions are refused, returns are not
    net::HostHandshake host = returning(door, &p);
    const Attempt a = comeBack(host, p.guest);
    ASSERT_EQ(a.host.fault, Fault::None);
    ASSERT_EQ(a.guest.fault, Fault::None);
    EXPECT_EQ(a.host.resumed, std::optional<quint32>(1));  // the guest has the first tick
    EXPECT_EQ(a.guest.resumed, std::optional<quint32>(0)); // the host has nothing of the guest
    // A return makes no new session. The old ones go on with their keys and numbers.
    EXPECT_FALSE(a.host.session || a.guest.session);
}

TEST(Resume, ReturnsWithoutTheSessionAreRefused) {
    Pair p;
    // Someone who knows the code and the game id, but not both nonces of the admission.
    const net::Session stranger(net::Side::Guest, kKey, kGameId, kHostNonce, kHostNonce);
    // Has the right key and nonces but another game id, so the lookup finds nothing and the hello
    // is refused before any proof.
    const net::Session otherGame(net::Side::Guest, kKey, knownanswers::run(1, 16), kHostNonce,
                                 kGuestNonce);
    const struct {
        const char* what;
        // Chooses whether the host's lookup has a game to find.
        bool gameOn;
        const net::Session& guest;
        Fault fault;
    } cases[] = {
        {"a stranger with the code", true, stranger, Fault::ResumeUnproven},
        {"another game's id", true, otherGame, Fault::GameClosed},
        {"the game has ended", false, p.guest, Fault::GameClosed},
    };
    for (const auto& c : cases) {
        net::Door door(5, 1h);
        net::HostHandshake host = returning(door, c.gameOn ? &p : nullptr);
        const Attempt a = comeBack(host, c.guest);
        EXPECT_EQ(a.host.fault, c.fault) << c.what;
        EXPECT_EQ(a.guest.fault, c.fault) << c.what;
        EXPECT_TRUE(a.guest.byPeer) << c.what;
        // Neither side may report a count, since a caller would resend messages by it.
        EXPECT_FALSE(a.host.resumed || a.guest.resumed) << c.what;
    }
}

TEST(Resume, ARecordedReturnCannotBePlayedAgain) {
    Pair p;
    net::Door door(5, 1h);
    net::GuestResume resume(p.guest);
    net::HostHandshake first = returning(door, &p);
    const QByteArray hello = resume.opening();
    // The first host's challenge goes into the guest, whose proof is kept as a recording.
    const QByteArray proof = resume.take(first.take(hello).reply).reply;
    // The proof has to work once, or its refusal below would show nothing.
    ASSERT_TRUE(first.take(proof).resumed);
    // The same hello and proof on a new connection meet a fresh challenge.
    net::HostHandshake again = returning(door, &p);
    // The hello proves nothing by itself, so it is accepted again and gets a challenge.
    ASSERT_EQ(again.take(hello).fault, Fault::None);
    // The proof covers the nonce of the first challenge, and this host gave another.
    const Step replayed = again.take(proof);
    EXPECT_EQ(replayed.fault, Fault::ResumeUnproven);
    EXPECT_FALSE(replayed.resumed);
}

TEST(Resume, TheGuestRefusesAHostThatCannotProveTheSession) {
    Pair p;
    net::Door door(5, 1h);
    net::GuestResume resume(p.guest);
    net::HostHandshake host = returning(door, &p);
    const Step proof = resume.take(host.take(resume.opening()).reply);
    // The host's genuine welcome, which the guest would accept unchanged.
    Message welcome = decoded(host.take(proof.reply).reply);
    welcome.ack += 1; // more received than the host proves
    // The proof inside still belongs to the old count, so the count cannot be changed without the
    // guest noticing.
    const Step step = resume.take(net::encode(welcome));
    EXPECT_EQ(step.fault, Fault::HostUnproven);
    EXPECT_FALSE(step.byPeer);
    EXPECT_FALSE(step.resumed);
}

TEST(Resume, WrongProofsLockTheAddressOutOfReturnsToo) {
    Pair p;
    const net::Session stranger(net::Side::Guest, kKey, kGameId, kHostNonce, kHostNonce);
    net::Door door(5, 1h);
    // Each attempt has its own handshake, as on a new connection. The failures add up because the
    // door keeps them.
    for (int i = 0; i < 5; ++i) {
        net::HostHandshake host = returning(door, &p);
        EXPECT_EQ(comeBack(host, stranger).host.fault, Fault::ResumeUnproven);
    }
    net::HostHandshake host = returning(door, &p);
    // This guest holds the real session and is refused all the same: the block goes by address and
    // not by who proves what.
    const Attempt a = comeBack(host, p.guest);
    EXPECT_EQ(a.host.fault, Fault::TooManyAttempts);
    EXPECT_EQ(a.guest.fault, Fault::TooManyAttempts);
}

// The sealed bodies are kept as they went out, because a resend must give back the same bytes and
// not seal the messages anew.
TEST(Session, ResendsExactlyWhatTheOtherSideHasNotReceived) {
    Pair p;
    std::vector<QByteArray> sent;
    for (int i = 0; i < 4; ++i) {
        sent.push_back(p.host.seal(Message::tick(quint8(i))));
    }
    // The guest acknowledges the first: the host keeps three.
    p.guest.open(sent[0]);
    // The ping carries ack 1, which lets the host drop the first of its four messages.
    p.host.open(p.guest.seal(Message::ping()));
    ASSERT_EQ(p.host.unacknowledged(), 3);
    const struct {
        // The count the other side names on its return. From 1, already acknowledged, to 4, the
        // number sent, it is accepted.
        quint32 theirReceived;
        Fault fault;
        std::vector<QByteArray> again;
    } cases[] = {
        {1, Fault::None, {sent[1], sent[2], sent[3]}},
        {3, Fault::None, {sent[3]}},
        {4, Fault::None, {}},
        {5, Fault::BadAck, {}}, // more than was sent
        {0, Fault::BadAck, {}}, // less than it acknowledged before
    };
    for (const auto& c : cases) {
        // A copy for each case, because resend also drops the messages that the count covers, and
        // the next case needs all three again.
        Pair q = p;
        const net::Checked<std::vector<QByteArray>> r = q.host.resend(c.theirReceived);
        if (c.fault != Fault::None) {
            EXPECT_EQ(std::get<Fault>(r), c.fault) << c.theirReceived;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<std::vector<QByteArray>>(r)) << c.theirReceived;
        EXPECT_EQ(std::get<std::vector<QByteArray>>(r), c.again) << c.theirReceived;
        // What is sent again is also what stays kept: with a count of 3 that is the fourth message
        // alone.
        EXPECT_EQ(q.host.unacknowledged(), qsizetype(c.again.size())) << c.theirReceived;
    }
    // After a resend the numbering goes on: the guest takes the resent bodies, then new ones.
    const auto again = std::get<std::vector<QByteArray>>(p.host.resend(1));
    for (const QByteArray& body : again) {
        EXPECT_EQ(faultOf(p.guest.open(body)), Fault::None);
    }
    // A resend uses up no numbers: this tick gets seq 5, the one the guest waits for after 4.
    EXPECT_EQ(faultOf(p.guest.open(p.host.seal(Message::tick(11)))), Fault::None);
    EXPECT_EQ(p.guest.received(), 5u);
}

TEST(Session, KeepsWhatIsNotAcknowledgedYet) {
    Pair p;
    p.guest.open(p.host.seal(Message::tick(0)));
    p.guest.open(p.host.seal(Message::tick(1)));
    // The guest has had two when it answers; the host then keeps only the third.
    const QByteArray reply = p.guest.seal(Message::ping());
    const QByteArray third = p.host.seal(Message::tick(2));
    ASSERT_EQ(faultOf(p.host.open(reply)), Fault::None);
    // Three sent less two acknowledged. A host that dropped everything on any answer would lose
    // the third.
    EXPECT_EQ(p.host.unacknowledged(), 1);
    ASSERT_EQ(faultOf(p.guest.open(third)), Fault::None);
    ASSERT_EQ(faultOf(p.host.open(p.guest.seal(Message::ping()))), Fault::None);
    EXPECT_EQ(p.host.unacknowledged(), 0);
    EXPECT_EQ(p.host.sent(), 3u);
    EXPECT_EQ(p.host.received(), 2u);
}

} // namespace
