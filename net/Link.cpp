#include "Link.h"

#include <QTcpSocket>

#include <algorithm>

namespace net {

Link::Link(const HostPort& host, const InviteCode& code, const LinkLimits& limits, QObject* parent)
    : QObject(parent), side_(Side::Guest), limits_(limits), host_(host),
      handshake_(std::make_unique<GuestHandshake>(code)) {
    setUp();
    adopt(new QTcpSocket(this));
    // Queued, so that whatever the attempt ends in reaches slots connected after the constructor.
    QMetaObject::invokeMethod(this, &Link::connectToHost, Qt::QueuedConnection);
}

Link::Link(QTcpSocket* socket, std::unique_ptr<Handshake> handshake, const LinkLimits& limits,
           QObject* parent)
    : QObject(parent), side_(Side::Host), limits_(limits),
      peer_(plainAddress(socket->peerAddress())), handshake_(std::move(handshake)) {
    setUp();
    adopt(socket);
    deadline_.start(std::min(limits_.firstMessage, limits_.handshake));
}

Link::~Link() {
    if (socket_ != nullptr) {
        socket_->disconnect(this);
    }
}

void Link::setUp() {
    for (QTimer* timer : {&deadline_, &silence_, &idle_, &retry_}) {
        timer->setSingleShot(true);
    }
    connect(&deadline_, &QTimer::timeout, this, [this] {
        if (paused_) {
            attemptFailed();
            return;
        }
        const bool connected = socket_->state() == QAbstractSocket::ConnectedState;
        finish(connected ? Fault::HandshakeTimeout : Fault::NoAnswer, false);
    });
    connect(&silence_, &QTimer::timeout, this, [this] { pause(Fault::Lost); });
    connect(&idle_, &QTimer::timeout, this, [this] { send(Message::ping()); });
    connect(&retry_, &QTimer::timeout, this, &Link::retry);
}

void Link::stopTimers() {
    for (QTimer* timer : {&deadline_, &silence_, &idle_, &retry_}) {
        timer->stop();
    }
}

void Link::adopt(QTcpSocket* socket) {
    socket_ = socket;
    socket_->setParent(this);
    // Qt reads no more from the kernel than one frame: a peer cannot fill our memory.
    socket_->setReadBufferSize(kMaxFrame);
    if (socket_->state() == QAbstractSocket::ConnectedState) {
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    }
    connect(socket_, &QTcpSocket::connected, this, [this] {
        peer_ = plainAddress(socket_->peerAddress());
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        deadline_.start(limits_.handshake);
        writeBody(handshake_->opening());
    });
    connect(socket_, &QTcpSocket::readyRead, this, &Link::readFrames);
    connect(socket_, &QTcpSocket::errorOccurred, this, &Link::socketFailed);
    connect(socket_, &QTcpSocket::disconnected, this, &Link::socketFailed);
}

void Link::dropSocket() {
    if (socket_ == nullptr) {
        return;
    }
    socket_->disconnect(this);
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
}

void Link::connectToHost() {
    if (ended_) {
        return;
    }
    deadline_.start(limits_.connect);
    socket_->connectToHost(host_.host, host_.port);
}

void Link::readFrames() {
    // A frame may pause the link or hand its socket over: the loop stops with the socket.
    while (!ended_ && socket_ != nullptr) {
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
    if (handshake_) {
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
    if (step.resumed) {
        if (session_) {
            resumeWith(*step.resumed);
        } else {
            emit returned(*step.resumed);
        }
        return;
    }
    if (step.fault == Fault::None && side_ == Side::Host && !heardHello_) {
        heardHello_ = true;
        deadline_.start(limits_.handshake);
    }
    if (step.fault != Fault::None) {
        // A return refused for good ends the game; anything else is one more failed try.
        const bool final =
            step.byPeer && (step.fault == Fault::GameClosed || step.fault == Fault::ResumeUnproven);
        if (paused_ && !final) {
            attemptFailed();
        } else {
            finish(step.fault, step.byPeer);
        }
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
    const QByteArray body = session_->seal(message);
    // While paused it waits in the session's buffer, to be sent again on return.
    if (!paused_) {
        writeBody(body);
        idle_.start(limits_.ping);
    }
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
    if (session_ && !ended_ && !paused_) {
        writeSealed(Message::bye());
    }
    finish(Fault::Left, false);
}

void Link::end(Fault reason) {
    if (session_ && !ended_ && !paused_) {
        writeSealed(Message::faultOf(reason));
    }
    finish(reason, false);
}

// ---- a dropped connection ----

void Link::pause(Fault why) {
    if (ended_ || paused_) {
        return;
    }
    paused_ = true;
    silence_.stop();
    idle_.stop();
    deadline_.stop();
    dropSocket();
    pausedFor_.start();
    emit paused(why);
    if (side_ == Side::Guest && !ended_) {
        retry_.start(0);
    }
}

void Link::retry() {
    if (ended_ || !paused_) {
        return;
    }
    handshake_ = std::make_unique<GuestResume>(*session_);
    reader_ = FrameReader();
    adopt(new QTcpSocket(this));
    connectToHost();
}

void Link::attemptFailed() {
    deadline_.stop();
    handshake_.reset();
    dropSocket();
    const auto waited = std::chrono::milliseconds(pausedFor_.elapsed());
    if (waited >= limits_.resumeFor) {
        finish(Fault::Lost, false);
        return;
    }
    const auto next = waited < limits_.retryFastFor ? limits_.retryFast : limits_.retrySlow;
    retry_.start(std::min(next, limits_.resumeFor - waited));
}

void Link::resumeOn(QTcpSocket* socket, quint32 theirReceived) {
    if (ended_ || !session_) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // A connection that still seemed alive here is a dead one: the other side has returned.
    dropSocket();
    adopt(socket);
    reader_ = FrameReader();
    resumeWith(theirReceived);
    if (!ended_ && socket_->bytesAvailable() > 0) {
        QMetaObject::invokeMethod(this, &Link::readFrames, Qt::QueuedConnection);
    }
}

QTcpSocket* Link::releaseSocket() {
    QTcpSocket* socket = socket_;
    socket_->disconnect(this);
    socket_->setParent(nullptr);
    socket_ = nullptr;
    ended_ = true;
    stopTimers();
    return socket;
}

void Link::resumeWith(quint32 theirReceived) {
    handshake_.reset();
    retry_.stop();
    deadline_.stop();
    paused_ = false;
    peer_ = plainAddress(socket_->peerAddress());
    const Checked<std::vector<QByteArray>> missed = session_->resend(theirReceived);
    if (const Fault* fault = std::get_if<Fault>(&missed)) {
        end(*fault);
        return;
    }
    for (const QByteArray& body : std::get<std::vector<QByteArray>>(missed)) {
        writeBody(body);
    }
    silence_.start(limits_.silence);
    idle_.start(limits_.ping);
    tokens_ = limits_.burst;
    rateClock_.restart();
    emit resumed();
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
    if (ended_ || socket_ == nullptr) {
        return;
    }
    // What arrived before the close is read first: a refusal comes just before it.
    readFrames();
    if (ended_ || socket_ == nullptr) {
        return;
    }
    if (paused_) {
        attemptFailed();
        return;
    }
    if (session_) {
        pause(Fault::Lost);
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
    if (socket_->state() == QAbstractSocket::ConnectedState || peer_ != QHostAddress()) {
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
    paused_ = false;
    stopTimers();
    if (socket_ != nullptr) {
        socket_->disconnect(this);
        // What was just written (a refusal, `fault` or `bye`) goes to the kernel now, then the
        // close.
        socket_->flush();
        socket_->disconnectFromHost();
    }
    emit ended(fault, byPeer);
}

} // namespace net
