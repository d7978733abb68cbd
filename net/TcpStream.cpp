#include "TcpStream.h"

#include "Protocol.h"

#include <QTcpSocket>

#include <utility>

namespace net {

TcpStream::TcpStream(QTcpSocket* socket, QObject* parent)
    : Stream(parent), socket_(socket), wasOpen_(true) {
    socket_->setParent(this);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    watch();
}

TcpStream::TcpStream(HostPort host, QObject* parent)
    : Stream(parent), socket_(new QTcpSocket(this)), host_(std::move(host)) {
    watch();
}

TcpStream::~TcpStream() {
    socket_->disconnect(this);
}

StreamOpener TcpStream::opener(const HostPort& host) {
    return [host]() -> Stream* { return new TcpStream(host); };
}

void TcpStream::watch() {
    // Qt reads no more from the kernel than one frame: a peer cannot fill our memory.
    socket_->setReadBufferSize(kMaxFrame);
    connect(socket_, &QTcpSocket::connected, this, [this] {
        wasOpen_ = true;
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        emit opened();
    });
    connect(socket_, &QTcpSocket::readyRead, this, &Stream::readyRead);
    connect(socket_, &QTcpSocket::errorOccurred, this, &TcpStream::failed);
    connect(socket_, &QTcpSocket::disconnected, this, &TcpStream::failed);
}

void TcpStream::failed() {
    // An error and the disconnection that follows it are one failure.
    if (failed_) {
        return;
    }
    failed_ = true;
    switch (socket_->error()) {
    case QAbstractSocket::HostNotFoundError:
        emit closed(Fault::HostNotFound);
        return;
    case QAbstractSocket::ConnectionRefusedError:
        emit closed(Fault::ConnectionRefused);
        return;
    case QAbstractSocket::SocketTimeoutError:
        emit closed(Fault::NoAnswer);
        return;
    default:
        emit closed(wasOpen_ ? Fault::Closed : Fault::NetworkError);
    }
}

void TcpStream::open() {
    socket_->connectToHost(host_.host, host_.port);
}

QHostAddress TcpStream::peerAddress() const {
    return socket_->peerAddress();
}

qsizetype TcpStream::bytesAvailable() const {
    return socket_->bytesAvailable();
}

QByteArray TcpStream::read(qsizetype maxSize) {
    return socket_->read(maxSize);
}

void TcpStream::write(const QByteArray& bytes) {
    socket_->write(bytes);
}

void TcpStream::close() {
    socket_->disconnect(this);
    // What was just written (a refusal, `fault` or `bye`) goes to the kernel now, then the close.
    socket_->flush();
    socket_->disconnectFromHost();
}

void TcpStream::abort() {
    socket_->disconnect(this);
    socket_->abort();
}

} // namespace net
