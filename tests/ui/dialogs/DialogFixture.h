#pragma once

// Shared pieces of the dialog tests: the twelve windows with scripted dice, the table shown with
// the splash clicked away, a way to act inside a modal loop, and whole games played to the end.

#include "WindowFixture.h"

#include "MainUnit.h"
#include "SplUnit.h"
#include "SubUnit.h"
#include "Windows.h"

#include "game/Category.h"
#include "game/DieSource.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace fixture {

using Faces = std::array<std::uint8_t, game::kDiceCount>;

// The element `name` of `window`; a missing element ends the test run.
template <typename T = QWidget> T* element(const QWidget* window, const char* name) {
    auto* w = window->findChild<T*>(QString::fromLatin1(name));
    if (w == nullptr) {
        qFatal("%s has no element %s", qPrintable(window->objectName()), name);
    }
    return w;
}

inline QAbstractButton* button(const QWidget* window, const char* name) {
    return element<QAbstractButton>(window, name);
}

// The twelve windows with scripted dice, the table shown and the splash clicked away; the names
// dialog of the first game is kept from opening. Returns the game's die source.
inline game::ScriptedDice* createTable() {
    auto dice = std::make_unique<game::ScriptedDice>();
    auto* raw = dice.get();
    createWindows(std::move(dice));
    onModal(Form2, [](QWidget*) { QTest::mouseClick(Form2->ui.Image1, Qt::LeftButton); });
    Form1->show();
    Form1->ooTimer1.stop();
    Form1->game().chooseSpeed(0); // no pauses between landing dice
    return raw;
}

// One throw of the current player with these faces, animation included, then a tick of his
// first open category.
inline void playTurn(game::ScriptedDice& dice, const Faces& faces) {
    game::Game& g = Form1->game();
    const int player = g.currentPlayer();
    for (std::uint8_t f : faces) {
        dice.add(f);
    }
    g.beakerClick();
    while (g.throwerRunning()) {
        g.throwerTick();
    }
    while (g.novoRunning()) {
        g.novoTick();
    }
    Form1->mirror();
    for (game::Category c : game::kAllCategories) {
        if (!g.entry(player, c).ticked) {
            g.setTicked(player, c, true);
            Form1->mirror();
            return;
        }
    }
}

// Plays both sheets full. The last tick opens the end-of-game dialog modally, so arrange what
// happens inside it (onModal) before calling this.
inline void playWholeGame(game::ScriptedDice& dice, const Faces& player1, const Faces& player2) {
    for (int turn = 0; turn < 2 * game::kCategoryCount; ++turn) {
        playTurn(dice, Form1->game().currentPlayer() == 1 ? player1 : player2);
    }
}

// Types the text key by key into `widget`, Cyrillic letters included (QTest::keyClicks knows
// only ASCII).
inline void type(QWidget* widget, const QString& text) {
    for (QChar ch : text) {
        const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(ch), Qt::NoModifier);
    }
}

inline QImage image(const QPixmap& p) {
    return p.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace fixture
