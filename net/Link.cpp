#include "Link.h"

#include <QTcpSocket>

#include <algorithm>

namespace net {

Link::Link(const HostPort& host, const InviteCode& code, const LinkLimits& limits, QObject* parent)
    : QObject(parent), side_(Side::Guest), limits_(limits), host_(host),
      socket_(new QTcpSocket(this)), handshake_(std::make_unique<GuestHandshake>(code)) {
    setUp();
    connect(socket_, &QTcpSocket::connected, this, [this] {
        peer_ = plainAddress(socket_->peerAddress());
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        deadline_.start(limits_.handshake);
        writeBody(handshake_->opening());
    });
    // Queued, so that whatever the attempt ends in reaches slots connected after the constructor.
    QMetaObject::invokeMethod(this, &Link::connectToHost, Qt::QueuedConnection);
}

Link::Link(QTcpSocket* socket, std::unique_ptr<Handshake> handshake, const LinkLimits& limits,
           QObject* parent)
    : QObject(parent), side_(Side::Host), limits_(limits), socket_(socket),
      peer_(plainAddress(socket->peerAddress())), handshake_(std::move(handshake)) {
    socket_->setParent(this);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    setUp();
    deadline_.start(limits_.handshake);
}

Link::~Link() {
    socket_->disconnect(this);
}

void Link::setUp() {
    // Qt reads no more from the kernel than one frame: a peer cannot fill our memory.
    socket_->setReadBufferSize(kMaxFrame);
    connect(socket_, &QTcpSocket::readyRead, this, &Link::readFrames);
    connect(socket_, &QTcpSocket::errorOccurred, this, &Link::socketFailed);
    connect(socket_, &QTcpSocket::disconnected, this, &Link::socketFailed);
    for (QTimer* timer : {&deadline_, &silence_, &idle_}) {
        timer->setSingleShot(true);
    }
    connect(&deadline_, &QTimer::timeout, this, [this] {
        const bool connected = socket_->state() == QAbstractSocket::ConnectedState;
        finish(connected ? Fault::HandshakeTimeout : Fault::NoAnswer, false);
    });
    connect(&silence_, &QTimer::timeout, this, [this] { end(Fault::Lost); });
    connect(&idle_, &QTimer::timeout, this, [this] { send(Message::ping()); });
}

void Link::connectToHost() {
    if (ended_) {
        return;
    }
    deadline_.start(limits_.connect);
    socket_->connectToHost(host_.host, host_.port);
}

void Link::readFrames() {
    while (!ended_) {
        const QByteArray bytes = socket_->read(reader_.wanted());
        if (bytes.isEmpty()) {
            return;
        }
        reader_.add(bytes);
        if (reader_.oversized()) {
            end(Fault::Oversized);
        } else if (reader_.ready()) {
            take(reader_.take());
        }
    }
}

void Link::take(const QByteArray& body) {
    if (!session_) {
        takeHandshake(body);
        return;
    }
    if (!withinRate()) {
        end(Fault::Flood);
        return;
    }
    const Checked<Message> opened = session_->open(body);
    if (const Fault* fault = std::get_if<Fault>(&opened)) {
        end(*fault);
        return;
    }
    silence_.start(limits_.silence);
    const Message& message = std::get<Message>(opened);
    switch (message.type) {
    case Type::Ping:
        return;
    case Type::Bye:
        finish(Fault::Left, true);
        return;
    case Type::Fault:
        finish(message.fault, true);
        return;
    default:
        emit received(message);
    }
}

void Link::takeHandshake(const QByteArray& body) {
    Step step = handshake_->take(body);
    if (!step.reply.isEmpty()) {
        writeBody(step.reply);
    }
    if (step.fault != Fault::None) {
        finish(step.fault, step.byPeer);
        return;
    }
    if (step.session) {
        session_.emplace(std::move(*step.session));
        handshake_.reset();
        deadline_.stop();
        silence_.start(limits_.silence);
        idle_.start(limits_.ping);
        tokens_ = limits_.burst;
        rateClock_.start();
        emit admitted();
    }
}

void Link::writeBody(const QByteArray& body) {
    socket_->write(frame(body));
}

void Link::writeSealed(const Message& message) {
    writeBody(session_->seal(message));
    idle_.start(limits_.ping);
}

void Link::send(const Message& message) {
    if (message.type == Type::Bye) {
        leave();
        return;
    }
    if (message.type == Type::Fault) {
        end(message.fault);
        return;
    }
    if (!session_ || ended_ || message.type < Type::Name) {
        return;
    }
    if (session_->unacknowledged() >= limits_.maxUnacknowledged) {
        end(Fault::Unacknowledged);
        return;
    }
    writeSealed(message);
}

void Link::leave() {
    if (session_ && !ended_) {
        writeSealed(Message::bye());
    }
    finish(Fault::Left, false);
}

void Link::end(Fault reason) {
    if (session_ && !ended_) {
        writeSealed(Message::faultOf(reason));
    }
    finish(reason, false);
}

// A token bucket: `burst` messages at once, refilled at `perSecond`.
bool Link::withinRate() {
    const double seconds = static_cast<double>(rateClock_.nsecsElapsed()) / 1e9;
    rateClock_.restart();
    tokens_ = std::min<double>(limits_.burst, tokens_ + seconds * limits_.perSecond);
    if (tokens_ < 1) {
        return false;
    }
    tokens_ -= 1;
    return true;
}

void Link::socketFailed() {
    if (ended_) {
        return;
    }
    // What arrived before the close is read first: a refusal comes just before it.
    readFrames();
    if (ended_) {
        return;
    }
    switch (socket_->error()) {
    case QAbstractSocket::HostNotFoundError:
        finish(Fault::HostNotFound, false);
        return;
    case QAbstractSocket::ConnectionRefusedError:
        finish(Fault::ConnectionRefused, false);
        return;
    case QAbstractSocket::SocketTimeoutError:
        finish(Fault::NoAnswer, false);
        return;
    default:
        break;
    }
    if (session_) {
        finish(Fault::Lost, false);
    } else if (socket_->state() == QAbstractSocket::ConnectedState || peer_ != QHostAddress()) {
        finish(Fault::Closed, false);
    } else {
        finish(Fault::NetworkError, false);
    }
}

void Link::finish(Fault fault, bool byPeer) {
    if (ended_) {
        return;
    }
    ended_ = true;
    deadline_.stop();
    silence_.stop();
    idle_.stop();
    socket_->disconnect(this);
    // What was just written (a refusal, `fault` or `bye`) goes to the kernel now, then the close.
    socket_->flush();
    socket_->disconnectFromHost();
    emit ended(fault, byPeer);
}

} // namespace net
