#include "TableKeys.h"

#include "InputGate.h"
#include "PictureBox.h"
#include "TableWidgets.h"

#include "game/Game.h"

#include <QCheckBox>
#include <QKeyEvent>

#include <algorithm>
#include <vector>

TableKeys::TableKeys(const QWidget& table, const TableWidgets& widgets, const game::Game& game,
                     const InputGate& input)
    : table_(table), widgets_(widgets), game_(game), input_(input) {
    // Out of Qt's own tab chain, so that activating the window focuses no box by itself.
    for (const auto& sheet : widgets.boxes) {
        for (QCheckBox* box : sheet) {
            box->setFocusPolicy(Qt::ClickFocus);
        }
    }
}

bool TableKeys::keyPress(QKeyEvent* event) {
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!plain || !input_.personMayAct()) {
        return false;
    }
    // A held key acts once, as a held mouse button does: its repeats would throw again or take
    // back a die that has just landed.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!event->isAutoRepeat()) {
            widgets_.cup->click();
        }
    } else if (key >= Qt::Key_1 && key <= Qt::Key_5) {
        if (!event->isAutoRepeat()) {
            widgets_.die(key - Qt::Key_1 + 1)->click();
        }
    } else if (key == Qt::Key_Up || key == Qt::Key_Left) {
        moveBoxFocus(false);
    } else if (key == Qt::Key_Down || key == Qt::Key_Right) {
        moveBoxFocus(true);
    } else {
        return false;
    }
    return true;
}

bool TableKeys::focusNextPrevChild(bool next) {
    // Qt asks this too when the focused box or the whole table is disabled: a ticked box, the
    // hand-over, the announcer at the start of every turn. The focus is then dropped.
    const QWidget* focused = table_.focusWidget();
    if (!input_.personMayAct() || (focused != nullptr && !focused->isEnabled())) {
        return false;
    }
    moveBoxFocus(next);
    return true;
}

void TableKeys::moveBoxFocus(bool next) {
    const int player = game_.currentPlayer();
    std::vector<QCheckBox*> open;
    for (auto c : game::kAllCategories) {
        const auto& e = game_.entry(player, c);
        if (e.boxEnabled && !e.ticked) {
            open.push_back(widgets_.box(player, c));
        }
    }
    if (open.empty()) {
        return;
    }
    const auto at = std::find(open.begin(), open.end(), table_.focusWidget());
    QCheckBox* target = open.front();
    if (at != open.end() && next) {
        target = std::next(at) == open.end() ? open.front() : *std::next(at);
    } else if (at != open.end()) {
        target = at == open.begin() ? open.back() : *std::prev(at);
    }
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}
