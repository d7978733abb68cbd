#pragma once

// A byte stream within the process, for a link over something that is not TCP: what one end
// writes reaches the other on a later turn of the event loop, as over a network, in order.
#include "net/Stream.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <utility>

class PipeEnd : public net::Stream {
public:
    // Two ends of one pipe; the first for a guest's link, whose open() it answers.
    static std::pair<PipeEnd*, PipeEnd*> pair() {
        auto* first = new PipeEnd;
        auto* second = new PipeEnd;
        first->peer_ = second;
        second->peer_ = first;
        return {first, second};
    }

    void open() override {
        later(this, [](PipeEnd* end) { emit end->opened(); });
    }
    QHostAddress peerAddress() const override { return QHostAddress(QHostAddress::LocalHost); }
    qsizetype bytesAvailable() const override { return received_.size(); }
    QByteArray read(qsizetype maxSize) override {
        const QByteArray bytes = received_.first(std::min(maxSize, received_.size()));
        received_.remove(0, bytes.size());
        return bytes;
    }
    void write(const QByteArray& bytes) override {
        later(peer_, [bytes](PipeEnd* end) {
            if (end->open_) {
                end->received_ += bytes;
                emit end->readyRead();
            }
        });
    }
    // What was written is ahead of the close on its way.
    void close() override { hangUp(); }
    void abort() override { hangUp(); }

    // The connection fails under both ends; what was on its way is lost.
    void fail() {
        for (PipeEnd* end : {static_cast<PipeEnd*>(this), peer_.data()}) {
            if (end != nullptr) {
                end->open_ = false;
                later(end, [](PipeEnd* e) { emit e->closed(net::Fault::Closed); });
            }
        }
    }

private:
    template <class Function> static void later(PipeEnd* end, Function function) {
        if (end != nullptr) {
            QMetaObject::invokeMethod(
                end, [end, function] { function(end); }, Qt::QueuedConnection);
        }
    }
    void hangUp() {
        open_ = false;
        later(peer_, [](PipeEnd* end) {
            if (end->open_) {
                end->open_ = false;
                emit end->closed(net::Fault::Closed);
            }
        });
        peer_ = nullptr;
    }

    QPointer<PipeEnd> peer_;
    QByteArray received_;
    bool open_ = true;
};
