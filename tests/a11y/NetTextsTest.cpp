// What a person reads of a network game: every fault has a sentence of its own.

#include "NetTexts.h"

#include <gtest/gtest.h>

#include <QSet>

#include <optional>

namespace {

TEST(Fault, EveryFaultHasASentenceOfItsOwn) {
    QSet<QString> texts;
    int faults = 0;
    for (int value = 1; value < 256; ++value) {
        const std::optional<net::Fault> fault = net::faultFromWire(quint8(value));
        if (!fault) {
            continue;
        }
        ++faults;
        const QString text = nettext::faultText(*fault);
        EXPECT_FALSE(text.isEmpty()) << value;
        EXPECT_FALSE(text.contains(QLatin1Char('%'))) << value;
        texts.insert(text);
    }
    EXPECT_GE(faults, int(net::Fault::NoReveal));
    EXPECT_EQ(texts.size(), faults);
    EXPECT_FALSE(net::faultFromWire(0).has_value());
    EXPECT_EQ(nettext::faultText(net::Fault::PortInUse),
              QStringLiteral("Порты 47474–47483 заняты другими программами"));
}

} // namespace
