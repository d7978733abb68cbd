#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace net {

// The secret the host shows and the guest types: nine symbols of an alphabet without the easily
// confused 0/O and 1/I/l, shown in three groups ("K7M-4QX-9TR"). It never travels: both sides
// derive the key from it.
class InviteCode {
public:
    static constexpr int kLength = 9;
    static constexpr char kAlphabet[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

    // A fresh code from the system's secure random source.
    static InviteCode make();
    // Typed input: either case, spaces and dashes anywhere; nullopt for anything else.
    static std::optional<InviteCode> parse(QStringView typed);

    // "K7M-4QX-9TR".
    QString text() const;
    // The nine symbols in upper case: the password of the key derivation.
    QByteArray symbols() const;

private:
    InviteCode() = default;
    std::array<char, kLength> symbols_{};
};

} // namespace net
