#include "AgreedDice.h"

#include <stdexcept>

namespace net {

AgreedDice::AgreedDice(std::unique_ptr<game::DieSource> shown) : shown_(std::move(shown)) {}

void AgreedDice::add(std::shared_ptr<const DiceExchange> exchange) {
    throws_.push_back(std::move(exchange));
}

void AgreedDice::clear() {
    throws_.clear();
    nextDie_ = 0;
}

bool AgreedDice::ready() const {
    return !throws_.empty() && throws_.front()->done();
}

std::uint8_t AgreedDice::face() {
    // The model lands only when ready() says so, and takes a face for each die in the cup: the
    // dice the exchange was made for.
    if (!ready()) {
        throw std::logic_error("a throw landed before both sides revealed its dice");
    }
    const auto faces = throws_.front()->faces();
    while (nextDie_ < 5 && faces[static_cast<std::size_t>(nextDie_)] == 0) {
        ++nextDie_;
    }
    if (nextDie_ == 5) {
        throw std::logic_error("a throw took more dice than were thrown");
    }
    const auto face = static_cast<std::uint8_t>(faces[static_cast<std::size_t>(nextDie_)]);
    ++nextDie_;
    // The throw is used up once no thrown die is left after this one.
    bool more = false;
    for (int d = nextDie_; d < 5; ++d) {
        more = more || faces[static_cast<std::size_t>(d)] != 0;
    }
    if (!more) {
        throws_.pop_front();
        nextDie_ = 0;
    }
    return face;
}

} // namespace net
