#include "Address.h"

namespace net {

namespace {

std::optional<quint16> parsePort(QStringView text) {
    if (text.isEmpty() || text.size() > 5) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    const int port = text.toInt();
    if (port < 1 || port > 65535) {
        return std::nullopt;
    }
    return static_cast<quint16>(port);
}

bool isIPv6(QStringView text) {
    return QHostAddress(text.toString()).protocol() == QAbstractSocket::IPv6Protocol;
}

// Letters and digits of any script (international names), dots, dashes and underscores.
bool isHostName(QStringView text) {
    if (text.isEmpty() || text.size() > 253) {
        return false;
    }
    for (const QChar c : text) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-') &&
            c != QLatin1Char('_')) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<HostPort> parseAddress(QStringView typed) {
    const QStringView text = typed.trimmed();
    HostPort result;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0 || !isIPv6(text.sliced(1, close - 1))) {
            return std::nullopt;
        }
        result.host = text.sliced(1, close - 1).toString();
        const QStringView rest = text.sliced(close + 1);
        if (rest.isEmpty()) {
            return result;
        }
        const std::optional<quint16> port =
            rest.startsWith(QLatin1Char(':')) ? parsePort(rest.sliced(1)) : std::nullopt;
        if (!port) {
            return std::nullopt;
        }
        result.port = *port;
        return result;
    }
    const qsizetype colons = text.count(QLatin1Char(':'));
    if (colons > 1) {
        if (!isIPv6(text)) {
            return std::nullopt;
        }
        result.host = text.toString();
        return result;
    }
    QStringView host = text;
    if (colons == 1) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        const std::optional<quint16> port = parsePort(text.sliced(colon + 1));
        if (!port) {
            return std::nullopt;
        }
        result.port = *port;
        host = text.first(colon);
    }
    if (!isHostName(host)) {
        return std::nullopt;
    }
    result.host = host.toString();
    return result;
}

QString addressText(const QHostAddress& address, quint16 port) {
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        return QStringLiteral("[%1]:%2").arg(address.toString()).arg(port);
    }
    return QStringLiteral("%1:%2").arg(address.toString()).arg(port);
}

} // namespace net
