#include "Link.h"

#include "TcpStream.h"

#include <algorithm>
#include <utility>

namespace net {

Link::Link(const HostPort& host, const InviteCode& code, const LinkLimits& limits, QObject* parent)
    : Link(TcpStream::opener(host), code, limits, parent) {}

Link::Link(StreamOpener opener, const InviteCode& code, const LinkLimits& limits, QObject* parent)
    : QObject(parent), side_(Side::Guest), state_(State::Connecting), limits_(limits),
      opener_(std::move(opener)), handshake_(std::make_unique<GuestHandshake>(code)) {
    setUp();
    // Queued, so that whatever the attempt ends in reaches slots connected after the constructor.
    QMetaObject::invokeMethod(this, &Link::connectToHost, Qt::QueuedConnection);
}

Link::Link(Stream* stream, std::unique_ptr<Handshake> handshake, const LinkLimits& limits,
           QObject* parent)
    : QObject(parent), side_(Side::Host), state_(State::Accepted), limits_(limits),
      peer_(plainAddress(stream->peerAddress())), handshake_(std::move(handshake)) {
    setUp();
    adopt(stream);
    deadline_.start(std::min(limits_.firstMessage, limits_.handshake));
}

Link::~Link() {
    if (stream_ != nullptr) {
        stream_->disconnect(this);
    }
}

void Link::setUp() {
    for (QTimer* timer : {&deadline_, &silence_, &idle_, &retry_}) {
        timer->setSingleShot(true);
    }
    connect(&deadline_, &QTimer::timeout, this, [this] {
        if (state_ == State::Returning) {
            attemptFailed();
            return;
        }
        finish(state_ == State::Connecting ? Fault::NoAnswer : Fault::HandshakeTimeout, false);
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

void Link::adopt(Stream* stream) {
    stream_ = stream;
    stream_->setParent(this);
    connect(stream_, &Stream::opened, this, [this] {
        if (state_ == State::Connecting) {
            state_ = State::Handshake;
        }
        peer_ = plainAddress(stream_->peerAddress());
        deadline_.start(limits_.handshake);
        writeBody(handshake_->opening());
    });
    connect(stream_, &Stream::readyRead, this, &Link::readFrames);
    connect(stream_, &Stream::closed, this, &Link::streamClosed);
}

void Link::dropStream() {
    if (stream_ == nullptr) {
        return;
    }
    stream_->disconnect(this);
    stream_->abort();
    stream_->deleteLater();
    stream_ = nullptr;
}

// The guest's first connection, and each return.
void Link::connectToHost() {
    if (state_ == State::Ended) {
        return;
    }
    deadline_.start(limits_.connect);
    adopt(opener_());
    stream_->open();
}

void Link::readFrames() {
    // A frame may pause the link, end it or hand its stream over: the loop stops with the stream.
    while (state_ != State::Ended && stream_ != nullptr) {
        const QByteArray bytes = stream_->read(reader_.wanted());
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
    if (state_ != State::Open) {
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
        if (state_ == State::Returning) {
            resumeWith(*step.resumed);
        } else {
            emit returned(*step.resumed);
        }
        return;
    }
    if (step.fault == Fault::None && state_ == State::Accepted) {
        state_ = State::Handshake;
        deadline_.start(limits_.handshake);
    }
    if (step.fault != Fault::None) {
        // A return refused for good ends the game; anything else is one more failed try.
        const bool final =
            step.byPeer && (step.fault == Fault::GameClosed || step.fault == Fault::ResumeUnproven);
        if (state_ == State::Returning && !final) {
            attemptFailed();
        } else {
            finish(step.fault, step.byPeer);
        }
        return;
    }
    if (step.session) {
        session_.emplace(std::move(*step.session));
        handshake_.reset();
        state_ = State::Open;
        deadline_.stop();
        silence_.start(limits_.silence);
        idle_.start(limits_.ping);
        tokens_ = limits_.burst;
        rateClock_.start();
        emit admitted();
    }
}

void Link::writeBody(const QByteArray& body) {
    stream_->write(frame(body));
}

void Link::writeSealed(const Message& message) {
    const QByteArray body = session_->seal(message);
    // While paused it waits in the session's buffer, to be sent again on return.
    if (state_ == State::Open) {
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
    if (!playing() || message.type < Type::Name) {
        return;
    }
    if (session_->unacknowledged() >= limits_.maxUnacknowledged) {
        end(Fault::Unacknowledged);
        return;
    }
    writeSealed(message);
}

void Link::leave() {
    if (state_ == State::Open) {
        writeSealed(Message::bye());
    }
    finish(Fault::Left, false);
}

void Link::end(Fault reason) {
    if (state_ == State::Open) {
        writeSealed(Message::faultOf(reason));
    }
    finish(reason, false);
}

// ---- a dropped connection ----

void Link::pause(Fault why) {
    if (state_ != State::Open) {
        return;
    }
    state_ = State::Paused;
    silence_.stop();
    idle_.stop();
    deadline_.stop();
    dropStream();
    pausedFor_.start();
    emit paused(why);
    if (side_ == Side::Guest && state_ == State::Paused) {
        retry_.start(0);
    }
}

void Link::retry() {
    if (state_ != State::Paused) {
        return;
    }
    state_ = State::Returning;
    handshake_ = std::make_unique<GuestResume>(*session_);
    reader_ = FrameReader();
    connectToHost();
}

void Link::attemptFailed() {
    state_ = State::Paused;
    deadline_.stop();
    handshake_.reset();
    dropStream();
    const auto waited = std::chrono::milliseconds(pausedFor_.elapsed());
    if (waited >= limits_.resumeFor) {
        finish(Fault::Lost, false);
        return;
    }
    const auto next = waited < limits_.retryFastFor ? limits_.retryFast : limits_.retrySlow;
    retry_.start(std::min(next, limits_.resumeFor - waited));
}

void Link::resumeOn(Stream* stream, quint32 theirReceived) {
    if (!playing()) {
        stream->abort();
        stream->deleteLater();
        return;
    }
    // A connection that still seemed alive here is a dead one: the other side has returned.
    dropStream();
    adopt(stream);
    reader_ = FrameReader();
    resumeWith(theirReceived);
    if (state_ != State::Ended && stream_->bytesAvailable() > 0) {
        QMetaObject::invokeMethod(this, &Link::readFrames, Qt::QueuedConnection);
    }
}

Stream* Link::releaseStream() {
    Stream* stream = stream_;
    stream_->disconnect(this);
    stream_->setParent(nullptr);
    stream_ = nullptr;
    state_ = State::Ended;
    stopTimers();
    return stream;
}

void Link::resumeWith(quint32 theirReceived) {
    handshake_.reset();
    retry_.stop();
    deadline_.stop();
    state_ = State::Open;
    peer_ = plainAddress(stream_->peerAddress());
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

void Link::streamClosed(Fault why) {
    if (state_ == State::Ended || stream_ == nullptr) {
        return;
    }
    // What arrived before the close is read first: a refusal comes just before it.
    readFrames();
    if (state_ == State::Ended || stream_ == nullptr) {
        return;
    }
    switch (state_) {
    case State::Returning:
        attemptFailed();
        return;
    case State::Open:
        pause(Fault::Lost);
        return;
    default:
        finish(why, false);
    }
}

void Link::finish(Fault fault, bool byPeer) {
    if (state_ == State::Ended) {
        return;
    }
    state_ = State::Ended;
    stopTimers();
    if (stream_ != nullptr) {
        stream_->disconnect(this);
        stream_->close();
    }
    emit ended(fault, byPeer);
}

} // namespace net
