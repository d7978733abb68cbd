/*
 * Puts a length before each outgoing body and takes incoming bytes apart again, header first, then
 * body.
 */
#include "Frames.h"

#include "Protocol.h"

#include <QtEndian>

#include <algorithm>

namespace net {

QByteArray frame(const QByteArray& body) {
    Q_ASSERT(!body.isEmpty() && body.size() <= kMaxBody);
    QByteArray bytes(kLengthSize, Qt::Uninitialized);
    qToBigEndian(static_cast<quint16>(body.size()), bytes.data());
    return bytes + body;
}

qsizetype FrameReader::wanted() const {
    if (oversized_) {
        return 0;
    }
    if (headerSize_ < kLengthSize) {
        return kLengthSize - headerSize_;
    }
    return length_ - body_.size();
}

// Header and body are never filled in the same call, since wanted() counts only header bytes until
// both are in: a fresh reader offered 7 bytes takes 2 and leaves 5 for the next call.
qsizetype FrameReader::add(QByteArrayView bytes) {
    const qsizetype taken = std::min(bytes.size(), wanted());
    if (headerSize_ < kLengthSize) {
        std::copy_n(bytes.data(), taken, header_ + headerSize_);
        headerSize_ += taken;
        if (headerSize_ == kLengthSize) {
            length_ = qFromBigEndian<quint16>(header_);
            oversized_ = length_ == 0 || length_ > kMaxBody;
            if (!oversized_) {
                body_.reserve(length_);
            }
        }
        return taken;
    }
    body_.append(bytes.first(taken));
    return taken;
}

QByteArray FrameReader::take() {
    Q_ASSERT(ready());
    QByteArray body = std::move(body_);
    body_ = QByteArray();
    // oversized_ is left alone: a refused length never makes ready() true, so a refused stream
    // stays refused.
    headerSize_ = 0;
    length_ = 0;
    return body;
}

} // namespace net
