#include "InviteCode.h"

#include <QRandomGenerator>

#include <cstring>

namespace net {

namespace {

constexpr int kAlphabetSize = sizeof(InviteCode::kAlphabet) - 1;

} // namespace

InviteCode InviteCode::make() {
    InviteCode code;
    for (char& symbol : code.symbols_) {
        symbol = kAlphabet[QRandomGenerator::system()->bounded(kAlphabetSize)];
    }
    return code;
}

std::optional<InviteCode> InviteCode::parse(QStringView typed) {
    InviteCode code;
    int count = 0;
    for (const QChar c : typed) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('-')) {
            continue;
        }
        // ASCII only: Unicode's case mapping would turn other letters into ours (long s into S).
        if (c.unicode() == 0 || c.unicode() > 127) {
            return std::nullopt;
        }
        char upper = static_cast<char>(c.unicode());
        if (upper >= 'a' && upper <= 'z') {
            upper = static_cast<char>(upper - 'a' + 'A');
        }
        if (std::strchr(kAlphabet, upper) == nullptr || count == kLength) {
            return std::nullopt;
        }
        code.symbols_[count++] = upper;
    }
    if (count != kLength) {
        return std::nullopt;
    }
    return code;
}

QString InviteCode::text() const {
    QString text;
    for (int i = 0; i < kLength; ++i) {
        if (i > 0 && i % 3 == 0) {
            text += QLatin1Char('-');
        }
        text += QLatin1Char(symbols_[i]);
    }
    return text;
}

QByteArray InviteCode::symbols() const {
    return QByteArray(symbols_.data(), kLength);
}

} // namespace net
