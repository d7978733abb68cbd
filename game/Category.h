#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

namespace game {

// The twelve categories in sheet order, top to bottom.
enum class Category : std::uint8_t {
    Zorvik,
    BigStraight,
    SmallStraight,
    FullHouse,
    FourOK,
    Choice,
    Sixes,
    Fives,
    Fours,
    Threes,
    Deuces,
    Aces,
};

inline constexpr int kCategoryCount = 12;
inline constexpr int kDiceCount = 5;
inline constexpr int kPlayerCount = 2;
inline constexpr int kThrowsPerTurn = 3;

// The five dice by position: each a face from 1 to 6, or 0 while the die is in the cup.
using Dice = std::array<std::uint8_t, kDiceCount>;

// The points text of a category that scores nothing; it counts as zero.
inline constexpr char kNoPoints[] = "--";

using CategorySet = std::bitset<kCategoryCount>; // bit index(c) set: category c is still open

// The category sets, from none open to all twelve: CategorySet::to_ulong() is below this.
inline constexpr int kSetCount = 1 << kCategoryCount;

// The points each category offers for the last throw, by index(c); only open ones are read.
using Offers = std::array<int, kCategoryCount>;

// One player's part of a game: the categories still open on his sheet and his total so far.
struct Side {
    CategorySet open;
    int total = 0;
};

inline constexpr std::array<Category, kCategoryCount> kAllCategories = {
    Category::Zorvik, Category::BigStraight, Category::SmallStraight, Category::FullHouse,
    Category::FourOK, Category::Choice,      Category::Sixes,         Category::Fives,
    Category::Fours,  Category::Threes,      Category::Deuces,        Category::Aces,
};

// Zero-based index in sheet order.
constexpr int index(Category c) {
    return static_cast<int>(c);
}

// The caption of the category's check box on the score sheet.
constexpr std::string_view caption(Category c) {
    constexpr std::array<std::string_view, kCategoryCount> captions = {
        "Зорвик",   "Большой стрейт", "Малый стрейт", "Фулл хаус", "4 равных", "Выбор",
        "Шестерки", "Пятерки",        "Четверки",     "Тройки",    "Двойки",   "Единицы",
    };
    return captions[static_cast<std::size_t>(index(c))];
}

} // namespace game
