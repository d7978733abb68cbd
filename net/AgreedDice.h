#pragma once

#include "FairDice.h"

#include "game/DieSource.h"

#include <deque>
#include <memory>

namespace net {

// The die source of a network game: each throw's faces come from its fair dice exchange, once
// both sides have revealed. Until then the cup waits on its last frame. The exchanges queue up in
// the order of the throws, since the table may still be showing an earlier throw of the other side
// while the next one's exchange completes.
class AgreedDice final : public game::DieSource {
public:
    // `shown` gives the faces that are only shown, such as a confirmation dialog's die.
    explicit AgreedDice(std::unique_ptr<game::DieSource> shown);

    void add(std::shared_ptr<const DiceExchange> exchange);
    // Drops the throws not yet landed (a new game, or the end of the network game).
    void clear();
    // Throws not yet landed.
    std::size_t pending() const { return throws_.size(); }

    // game::DieSource
    std::uint8_t face() override;
    bool ready() const override;
    std::uint8_t shownFace() override { return shown_->face(); }

private:
    std::unique_ptr<game::DieSource> shown_;
    std::deque<std::shared_ptr<const DiceExchange>> throws_;
    int nextDie_ = 0; // of the first throw, the die whose face comes next
};

} // namespace net
