#include "TableWidgets.h"

#include "ui_MainUnit.h"

namespace {

// The element numbered `number` from 1.
template <typename T, std::size_t N> const T& at(const std::array<T, N>& items, int number) {
    return items.at(static_cast<std::size_t>(number - 1));
}

} // namespace

TableWidgets::TableWidgets(const Ui::TForm1& ui)
    : boxes{{{ui.Zorvik1, ui.Bigstraight1, ui.Smallstraight1, ui.Fullhouse1, ui.FourOK1, ui.Choice1,
              ui.Sixes1, ui.Fives1, ui.Fours1, ui.Threes1, ui.Deuces1, ui.Aces1},
             {ui.Zorvik2, ui.BigStraight2, ui.SmallStraight2, ui.FullHouse2, ui.FourOK2, ui.Choice2,
              ui.Sixes2, ui.Fives2, ui.Fours2, ui.Threes2, ui.Deuces2, ui.Aces2}}},
      labels{{{ui.PtsZorvik1, ui.PtsBigStraight1, ui.PtsSmallStraight1, ui.PtsFullHouse1,
               ui.PtsFourOK1, ui.PtsChoice1, ui.PtsSixes1, ui.PtsFives1, ui.PtsFours1,
               ui.PtsThrees1, ui.PtsDeuces1, ui.PtsAces1},
              {ui.PtsZorvik2, ui.PtsBigStraight2, ui.PtsSmallStraight2, ui.PtsFullHouse2,
               ui.PtsFourOK2, ui.PtsChoice2, ui.PtsSixes2, ui.PtsFives2, ui.PtsFours2,
               ui.PtsThrees2, ui.PtsDeuces2, ui.PtsAces2}}},
      sums{ui.PtsSum1, ui.PtsSum2}, names{ui.PlayerOnesName, ui.PlayerTwosName},
      dice{ui.Dice1, ui.Dice2, ui.Dice3, ui.Dice4, ui.Dice5}, markers{ui.Ico1, ui.Ico2, ui.Ico3},
      cup(ui.BeakerImage), strip(ui.Image1) {}

QCheckBox* TableWidgets::box(int player, game::Category c) const {
    return at(boxes, player).at(static_cast<std::size_t>(index(c)));
}

QLabel* TableWidgets::points(int player, game::Category c) const {
    return at(labels, player).at(static_cast<std::size_t>(index(c)));
}

QLabel* TableWidgets::sum(int player) const {
    return at(sums, player);
}

QLabel* TableWidgets::name(int player) const {
    return at(names, player);
}

PictureBox* TableWidgets::die(int die) const {
    return at(dice, die);
}

PictureBox* TableWidgets::marker(int marker) const {
    return at(markers, marker);
}
