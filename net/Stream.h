#pragma once

#include "Fault.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

#include <functional>

namespace net {

// An ordered, reliable byte stream to the other computer, which a link runs its protocol over.
// TCP is one (TcpStream); anything that delivers bytes in order, or fails, can be another.
//
// After close() or abort() a stream emits nothing more; its owner deletes it later.
class Stream : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The guest's: starts reaching the other side. `opened` or `closed` follows, possibly before
    // this returns. A stream handed over by a listener is open already.
    virtual void open() = 0;
    // The other side's address, once open; a null address when the stream has none.
    virtual QHostAddress peerAddress() const = 0;

    virtual qsizetype bytesAvailable() const = 0;
    // Up to maxSize of the bytes received, in order; empty when none wait.
    virtual QByteArray read(qsizetype maxSize) = 0;
    virtual void write(const QByteArray& bytes) = 0;

    // Sends what was written, then closes.
    virtual void close() = 0;
    // Closes at once; what was not sent yet is lost.
    virtual void abort() = 0;

signals:
    void opened();
    void readyRead();
    // The stream failed to open, or closed or failed once open: why, as a link reports it
    // (Closed, HostNotFound, ConnectionRefused, NoAnswer or NetworkError). Comes at most once.
    void closed(net::Fault why);
};

// Makes a new stream to the host, not yet opened, for a guest's link to take: for its first
// connection and again for each return.
using StreamOpener = std::function<Stream*()>;

} // namespace net
