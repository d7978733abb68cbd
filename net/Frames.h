#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace net {

// A body with its 2-byte big-endian length in front. The body must be 1 to kMaxBody bytes.
QByteArray frame(const QByteArray& body);

// Splits a byte stream into bodies. It holds at most one frame: the caller asks for wanted()
// bytes at a time, so nothing beyond the frame being read is ever taken from the socket. A length
// of 0 or over kMaxBody is refused as soon as its two bytes are in, before any of the body.
class FrameReader {
public:
    // How many bytes the frame being read still needs; 0 once a body is ready or the length was
    // refused.
    qsizetype wanted() const;
    // Takes at most wanted() bytes; returns how many it took.
    qsizetype add(QByteArrayView bytes);
    bool oversized() const { return oversized_; }
    bool ready() const { return !oversized_ && length_ > 0 && body_.size() == length_; }
    // The body once ready(); the reader then starts on the next frame.
    QByteArray take();

private:
    char header_[2] = {};
    qsizetype headerSize_ = 0;
    qsizetype length_ = 0;
    QByteArray body_;
    bool oversized_ = false;
};

} // namespace net
