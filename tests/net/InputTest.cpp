// What a person types: the invitation code, the host's address.
#include "net/Address.h"
#include "net/InviteCode.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace {

TEST(InviteCode, IsNineSymbolsOfTheAlphabetInThreeGroups) {
    const QRegularExpression shown(
        QStringLiteral("^[2-9A-HJKMNP-Z]{3}-[2-9A-HJKMNP-Z]{3}-[2-9A-HJKMNP-Z]{3}$"));
    QSet<QChar> symbols;
    for (int i = 0; i < 200; ++i) {
        const QString text = net::InviteCode::make().text();
        ASSERT_TRUE(shown.match(text).hasMatch()) << text.toStdString();
        for (const QChar c : text) {
            symbols.insert(c);
        }
    }
    // 1800 symbols drawn: every one of the 31 shows up, so none is left out by the drawing.
    EXPECT_EQ(symbols.size(), 31 + 1);
}

TEST(InviteCode, ParsesWhatAPersonTypes) {
    const struct {
        const char* typed;
        const char* code;
    } cases[] = {
        {"K7M-4QX-9TR", "K7M-4QX-9TR"},   {"k7m4qx9tr", "K7M-4QX-9TR"},
        {" k7m 4qx 9tr ", "K7M-4QX-9TR"}, {"K7-M4-QX9--TR", "K7M-4QX-9TR"},
        {"zzz-222-zzz", "ZZZ-222-ZZZ"},
    };
    for (const auto& c : cases) {
        const std::optional<net::InviteCode> code =
            net::InviteCode::parse(QString::fromUtf8(c.typed));
        ASSERT_TRUE(code.has_value()) << c.typed;
        EXPECT_EQ(code->text(), QString::fromLatin1(c.code)) << c.typed;
    }
    EXPECT_EQ(net::InviteCode::parse(u"k7m-4qx-9tr")->symbols(), QByteArray("K7M4QX9TR"));

    for (const char* typed : {"", "K7M-4QX-9T", "K7M-4QX-9TRR", "K7M-4QX-9T0", "K7M-4QX-9TO",
                              "K7M-4QX-9T1", "K7M-4QX-9TI", "K7M-4QX-9Tl", "K7M_4QX_9TR",
                              "K7M\t4QX9TR", "K7M-4QX-9Tſ", "К7M-4QX-9TR"}) {
        EXPECT_FALSE(net::InviteCode::parse(QString::fromUtf8(typed)).has_value()) << typed;
    }
}

TEST(Address, ParsesWhatAPersonTypes) {
    const struct {
        const char* typed;
        const char* host;
        int port;
    } cases[] = {
        {"192.168.1.5", "192.168.1.5", 47474},
        {"192.168.1.5:47475", "192.168.1.5", 47475},
        {" 192.168.1.5:1 ", "192.168.1.5", 1},
        {"fe80::1", "fe80::1", 47474},
        {"::1", "::1", 47474},
        {"[fe80::1]", "fe80::1", 47474},
        {"[fe80::1]:65535", "fe80::1", 65535},
        {"[fe80::1%eth0]:47480", "fe80::1%eth0", 47480},
        {"fe80::1%eth0", "fe80::1%eth0", 47474},
        {"::ffff:10.0.0.1", "::ffff:10.0.0.1", 47474},
        {"localhost", "localhost", 47474},
        {"gamebox.local:5000", "gamebox.local", 5000},
        {"дача", "дача", 47474},
    };
    for (const auto& c : cases) {
        const std::optional<net::HostPort> parsed = net::parseAddress(QString::fromUtf8(c.typed));
        ASSERT_TRUE(parsed.has_value()) << c.typed;
        EXPECT_EQ(parsed->host, QString::fromUtf8(c.host)) << c.typed;
        EXPECT_EQ(parsed->port, c.port) << c.typed;
    }
    for (const char* typed : {"", "   ", "192.168.1.5:", "192.168.1.5:0", "192.168.1.5:65536",
                              "192.168.1.5:+1", "192.168.1.5:4747x", "fe80::1:47474:x", "[fe80::1",
                              "[fe80::1]47474", "[fe80::1]:", "[192.168.1.5]:47474", "[gamebox]",
                              "game box", "gamebox:1:2", ":47474", "a/b", "gamebox:000047474"}) {
        EXPECT_FALSE(net::parseAddress(QString::fromUtf8(typed)).has_value()) << typed;
    }
}

TEST(Address, IsShownAsItIsTyped) {
    EXPECT_EQ(net::addressText(QHostAddress(QStringLiteral("192.168.1.5")), 47474),
              QStringLiteral("192.168.1.5:47474"));
    EXPECT_EQ(net::addressText(QHostAddress(QStringLiteral("fe80::1%lo")), 47475),
              QStringLiteral("[fe80::1%lo]:47475"));
    const std::optional<net::HostPort> back =
        net::parseAddress(net::addressText(QHostAddress(QStringLiteral("2001:db8::5")), 47476));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->host, QStringLiteral("2001:db8::5"));
    EXPECT_EQ(back->port, 47476);
}

} // namespace
