// The fair dice: the same faces on both sides and as the Python peer derives them, cheats caught,
// and faces that are uniform.
#include "net/FairDice.h"

#include "KnownAnswers.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

namespace {

using net::CommitmentRecord;
using net::DiceExchange;
using net::Fault;
using net::Side;
using net::ThrowContext;
using Faces = std::array<int, 5>;

using knownanswers::kGameId;
using knownanswers::kGuestNonce;
using knownanswers::kHostNonce;
using knownanswers::run;

ThrowContext context(quint16 game, quint8 turn, quint8 throwNumber, quint8 mask) {
    return {kGameId, game, turn, throwNumber, mask};
}

TEST(FairDice, MatchesThePythonPeer) {
    const ThrowContext first = context(1, 1, 1, 0x1f);
    EXPECT_EQ(net::commitment(first, Side::Host, kHostNonce).toHex(),
              "3c7de65e7e9d4c6e2549a5eda4cdeb25aee36cc8b75188fe5b4612940f6d92e2");
    EXPECT_EQ(net::commitment(first, Side::Guest, kGuestNonce).toHex(),
              "c8e32e60263b4bb80645b3b6af5aa7df684267f3e2bc1c7691b6a7a69918e5e6");
    const struct {
        ThrowContext context;
        Faces faces;
    } cases[] = {
        {first, {2, 5, 2, 5, 5}},
        {context(1, 24, 3, 0x15), {2, 0, 1, 0, 5}},
        {context(3, 7, 2, 0x10), {0, 0, 0, 0, 4}},
        {context(65535, 12, 2, 0x0a), {0, 6, 0, 4, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(net::faces(c.context, kHostNonce, kGuestNonce), c.faces)
            << int(c.context.game) << " " << int(c.context.turn);
    }
    // Bytes of 252 and over are skipped; a block that runs out is followed by the next.
    const QByteArray skipping =
        QByteArray::fromHex("832445008cfe55e5408c252f3141fad11b003ff51eda2173b5833bae1152cfb3");
    EXPECT_EQ(net::drawFaces(skipping, first, 5), (std::vector<int>{1, 5, 2, 3, 1}));
    std::string hundred;
    for (const int face : net::drawFaces(kHostNonce + kGuestNonce, first, 100)) {
        hundred += char('0' + face);
    }
    EXPECT_EQ(hundred, "25255153615625634441152466344136166214125264324255565222444336665522436142"
                       "64144446251512615532116333");
}

// One whole throw; returns the faces each side got.
std::pair<Faces, Faces> exchange(DiceExchange& thrower, DiceExchange& other) {
    EXPECT_EQ(other.takeCommitment(thrower.commitment()), Fault::None);
    EXPECT_TRUE(other.mayReveal());
    EXPECT_FALSE(thrower.mayReveal());
    EXPECT_EQ(thrower.takeCommitment(other.commitment()), Fault::None);
    EXPECT_EQ(thrower.takeReveal(other.nonce()), Fault::None);
    EXPECT_EQ(other.takeReveal(thrower.nonce()), Fault::None);
    EXPECT_TRUE(thrower.done() && other.done());
    return {thrower.faces(), other.faces()};
}

TEST(FairDice, BothSidesGetTheSameFacesWhoeverThrows) {
    for (const Side thrower : {Side::Host, Side::Guest}) {
        CommitmentRecord hostRecord;
        CommitmentRecord guestRecord;
        DiceExchange host(context(1, 1, 1, 0x1f), Side::Host, hostRecord, kHostNonce);
        DiceExchange guest(context(1, 1, 1, 0x1f), Side::Guest, guestRecord, kGuestNonce);
        const auto [a, b] = thrower == Side::Host ? exchange(host, guest) : exchange(guest, host);
        EXPECT_EQ(a, (Faces{2, 5, 2, 5, 5}));
        EXPECT_EQ(b, a);
    }
    // Fresh nonces from the secure source.
    CommitmentRecord hostRecord;
    CommitmentRecord guestRecord;
    DiceExchange host(context(1, 2, 1, 0x1f), Side::Host, hostRecord);
    DiceExchange guest(context(1, 2, 1, 0x1f), Side::Guest, guestRecord);
    const auto [a, b] = exchange(guest, host);
    EXPECT_EQ(a, b);
}

TEST(FairDice, CatchesCheats) {
    const ThrowContext ctx = context(1, 3, 1, 0x1f);
    CommitmentRecord record;
    DiceExchange host(ctx, Side::Host, record, kHostNonce);
    // The guest reveals another nonce than the one it committed to.
    EXPECT_EQ(host.takeReveal(kGuestNonce), Fault::DiceOutOfOrder);
    ASSERT_EQ(host.takeCommitment(net::commitment(ctx, Side::Guest, kGuestNonce)), Fault::None);
    EXPECT_EQ(host.takeCommitment(net::commitment(ctx, Side::Guest, run(1, 32))),
              Fault::DiceOutOfOrder);
    EXPECT_EQ(host.takeReveal(run(0x41, 32)), Fault::RevealMismatch);
    // A host's commitment passed off as the guest's: the side is part of it.
    EXPECT_EQ(host.takeReveal(kHostNonce), Fault::RevealMismatch);
    EXPECT_FALSE(host.done());
    ASSERT_EQ(host.takeReveal(kGuestNonce), Fault::None);
    EXPECT_EQ(host.takeReveal(kGuestNonce), Fault::DiceOutOfOrder);

    // The next throw: the guest's commitment of the last one, or the host's own, are replays.
    DiceExchange next(context(1, 3, 2, 0x03), Side::Host, record, run(2, 32));
    EXPECT_EQ(next.takeCommitment(net::commitment(ctx, Side::Guest, kGuestNonce)),
              Fault::CommitmentReplayed);
    EXPECT_EQ(next.takeCommitment(next.commitment()), Fault::CommitmentReplayed);
    EXPECT_EQ(next.takeCommitment(host.commitment()), Fault::CommitmentReplayed);
    EXPECT_FALSE(next.mayReveal());
}

// Faces from nonces of a seeded generator, so that the test always sees the same ones. Each die's
// faces against the uniform: 5 dice of 6 faces, 5 x 5 = 25 degrees of freedom; the chi-square
// stays under 52.62 with probability 0.999 for fair dice.
TEST(FairDice, FacesAreUniform) {
    std::mt19937 generator(20240601);
    const auto nonce = [&generator] {
        QByteArray bytes(32, Qt::Uninitialized);
        for (char& b : bytes) {
            b = char(generator() & 0xff);
        }
        return bytes;
    };
    constexpr int kThrows = 24000;
    std::array<std::array<int, 6>, 5> counts{};
    for (int i = 0; i < kThrows; ++i) {
        const ThrowContext ctx =
            context(quint16(1 + i / 72), quint8(1 + i / 3 % 24), quint8(1 + i % 3), 0x1f);
        const Faces f = net::faces(ctx, nonce(), nonce());
        for (int die = 0; die < 5; ++die) {
            ASSERT_GE(f[die], 1);
            ASSERT_LE(f[die], 6);
            ++counts[die][f[die] - 1];
        }
    }
    const double expected = kThrows / 6.0;
    double chiSquare = 0;
    for (const auto& die : counts) {
        for (const int count : die) {
            chiSquare += (count - expected) * (count - expected) / expected;
        }
    }
    EXPECT_LT(chiSquare, 52.62);
    // And not suspiciously even either (probability 0.001 below it).
    EXPECT_GT(chiSquare, 8.65);
}

} // namespace
