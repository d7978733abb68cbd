#include "AccessibleNames.h"

#include "PictureBox.h"
#include "ReaderTexts.h"
#include "TableWidgets.h"

#include "game/Game.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// Setting a name sends a change to screen readers, so only real changes are set.
void setAccessibleNameIfNew(QWidget* widget, const QString& name) {
    if (widget->accessibleName() != name) {
        widget->setAccessibleName(name);
    }
}

} // namespace

void mirrorAccessibleNames(const TableWidgets& table, const game::Game& game) {
    for (int d = 1; d <= game::kDiceCount; ++d) {
        const int face = game.diceOnTable()[static_cast<std::size_t>(d - 1)];
        setAccessibleNameIfNew(table.die(d), reader::die(d, face));
    }
    // The strip too: after the last throw no marker is left to say so.
    const QString left = reader::throwsLeft(game.throwsLeft());
    for (PictureBox* marker : table.markers) {
        setAccessibleNameIfNew(marker, left);
    }
    setAccessibleNameIfNew(table.strip, left);
    for (int p = 1; p <= game::kPlayerCount; ++p) {
        setAccessibleNameIfNew(table.sum(p), reader::sum(game.sumText(p)));
    }
    // A box's caption alone says nothing of the points in the label beside it.
    for (int p = 1; p <= game::kPlayerCount; ++p) {
        for (auto c : game::kAllCategories) {
            const auto& e = game.entry(p, c);
            setAccessibleNameIfNew(table.box(p, c), reader::categoryBox(c, e.points, e.ticked));
        }
    }
}
