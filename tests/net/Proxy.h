#pragma once

// Between a guest and the host on loopback: passes the frames both ways until it is told to cut
// every connection through it; while it is down it closes new ones at once. A network that goes
// and comes back, with the cut put exactly before a message of a given type.
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

class Proxy {
public:
    explicit Proxy(quint16 target) : target_(target) {
        if (!server_.listen(QHostAddress::LocalHost)) {
            qFatal("the proxy cannot listen on loopback");
        }
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    }
    ~Proxy() { cut(); }
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }
    int connections() const { return connections_; }
    bool down() const { return down_; }

    void setDown(bool down) {
        down_ = down;
        if (down) {
            cut();
        }
    }
    // The first frame of this message type on its way from the guest (or to it) is lost: the
    // proxy goes down just before it would pass.
    void cutAt(quint8 type, bool fromGuest) { trigger_ = Trigger{type, fromGuest}; }
    // Cuts the guest's side only: the host's connection stays, and looks alive to it.
    void cutGuestSide() {
        for (const auto& pipe : pipes_) {
            pipe->in->disconnect();
            pipe->in->abort();
        }
    }
    void cut() {
        for (const auto& pipe : pipes_) {
            for (QTcpSocket* socket : {pipe->in, pipe->out}) {
                socket->disconnect();
                socket->abort();
                socket->deleteLater();
            }
        }
        pipes_.clear();
    }

private:
    struct Trigger {
        quint8 type;
        bool fromGuest;
    };
    struct Pipe {
        QTcpSocket* in;  // the guest's
        QTcpSocket* out; // to the host
        QByteArray fromGuest;
        QByteArray toGuest;
    };

    void accept() {
        while (QTcpSocket* in = server_.nextPendingConnection()) {
            if (down_) {
                in->abort();
                in->deleteLater();
                continue;
            }
            ++connections_;
            auto pipe = std::make_shared<Pipe>(Pipe{in, new QTcpSocket(), {}, {}});
            QTcpSocket* out = pipe->out;
            const auto fromGuest = [this, pipe] { pass(*pipe, true); };
            const auto toGuest = [this, pipe] { pass(*pipe, false); };
            QObject::connect(in, &QTcpSocket::readyRead, in, fromGuest);
            QObject::connect(out, &QTcpSocket::connected, out, fromGuest);
            QObject::connect(out, &QTcpSocket::readyRead, out, toGuest);
            QObject::connect(out, &QTcpSocket::disconnected, in,
                             [in] { in->disconnectFromHost(); });
            QObject::connect(in, &QTcpSocket::disconnected, out,
                             [out] { out->disconnectFromHost(); });
            out->connectToHost(QHostAddress::LocalHost, target_);
            pipes_.push_back(pipe);
        }
    }

    // Whole frames only, so that a cut can come just before one.
    void pass(Pipe& pipe, bool fromGuest) {
        QTcpSocket* from = fromGuest ? pipe.in : pipe.out;
        QTcpSocket* to = fromGuest ? pipe.out : pipe.in;
        QByteArray& buffer = fromGuest ? pipe.fromGuest : pipe.toGuest;
        buffer += from->readAll();
        if (to->state() != QAbstractSocket::ConnectedState) {
            return;
        }
        while (buffer.size() >= 2) {
            const int length = (quint8(buffer[0]) << 8) | quint8(buffer[1]);
            if (buffer.size() < 2 + length) {
                return;
            }
            if (trigger_ && trigger_->fromGuest == fromGuest && length >= 2 &&
                quint8(buffer[3]) == trigger_->type) {
                trigger_.reset();
                // What passed before the cut goes out first: abort() would drop it.
                to->flush();
                setDown(true); // this pipe goes with the others
                return;
            }
            to->write(buffer.left(2 + length));
            buffer.remove(0, 2 + length);
        }
    }

    quint16 target_;
    QTcpServer server_;
    bool down_ = false;
    int connections_ = 0;
    std::optional<Trigger> trigger_;
    std::vector<std::shared_ptr<Pipe>> pipes_;
};
