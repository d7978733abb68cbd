#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <random>

namespace game {

// Where die faces come from: the throws and the faces shown in the confirmation dialogs.
class DieSource {
public:
    virtual ~DieSource() = default;
    // A face from 1 to 6.
    virtual std::uint8_t face() = 0;
    // Whether the faces of the throw now landing are there. A source that waits for them (the
    // other computer's share of a network throw) says no, and the cup waits on its last frame.
    virtual bool ready() const { return true; }
    // A face for show only, such as the die of a confirmation dialog; never one of a throw's.
    virtual std::uint8_t shownFace() { return face(); }
};

// Each face with equal chance, seeded once from the clock.
class RandomDice final : public DieSource {
public:
    RandomDice();
    explicit RandomDice(std::uint64_t seed) : engine_(seed) {}
    std::uint8_t face() override;

private:
    std::mt19937_64 engine_;
    std::uniform_int_distribution<int> faces_{1, 6};
};

// Faces given in advance, for tests and for replaying a game. Running out is an error.
class ScriptedDice final : public DieSource {
public:
    ScriptedDice() = default;
    ScriptedDice(std::initializer_list<std::uint8_t> faces) : faces_(faces) {}
    void add(std::initializer_list<std::uint8_t> faces) { faces_.insert(faces_.end(), faces); }
    void add(std::uint8_t face) { faces_.push_back(face); }
    std::size_t remaining() const { return faces_.size(); }
    std::uint8_t face() override;

private:
    std::deque<std::uint8_t> faces_;
};

} // namespace game
