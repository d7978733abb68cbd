#pragma once

#include "Protocol.h"

#include <QHostAddress>
#include <QString>
#include <QStringView>

#include <optional>

namespace net {

// Where a guest connects: a host name or an IP address, and the port.
struct HostPort {
    QString host;
    quint16 port = kDefaultPort;
};

// The host as typed: an IPv4 address, an IPv6 address with or without brackets, or a host name,
// with ":port" after any of them (an IPv6 address only in brackets: "[fe80::1]:47475").
// nullopt for anything else.
std::optional<HostPort> parseAddress(QStringView typed);

// An address and port as a person types them back: "192.168.1.5:47474", "[fe80::1%eth0]:47474".
QString addressText(const QHostAddress& address, quint16 port);

} // namespace net
