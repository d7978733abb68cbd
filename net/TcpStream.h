#pragma once

#include "Address.h"
#include "Stream.h"

class QTcpSocket;

namespace net {

// A TCP connection as a stream: the one transport of the game today.
class TcpStream : public Stream {
    Q_OBJECT

public:
    // A connection a listener accepted; takes the socket.
    explicit TcpStream(QTcpSocket* socket, QObject* parent = nullptr);
    // A connection to `host`, which open() starts (name lookup included).
    explicit TcpStream(HostPort host, QObject* parent = nullptr);
    ~TcpStream() override;

    // New connections to `host`, for a guest's link.
    static StreamOpener opener(const HostPort& host);

    void open() override;
    QHostAddress peerAddress() const override;
    qsizetype bytesAvailable() const override;
    QByteArray read(qsizetype maxSize) override;
    void write(const QByteArray& bytes) override;
    void close() override;
    void abort() override;

private:
    void watch();
    void failed();

    QTcpSocket* socket_;
    HostPort host_;
    bool wasOpen_ = false;
    bool failed_ = false;
};

} // namespace net
