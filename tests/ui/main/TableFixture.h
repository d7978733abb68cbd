#pragma once

// Shared pieces of the main-window tests: the windows with scripted dice, the table shown with
// the splash clicked away, and a way to act inside a modal dialog's loop.

#include "WindowFixture.h"

#include "MainUnit.h"
#include "PictureBox.h"
#include "SplUnit.h"
#include "SubUnit.h"
#include "Windows.h"

#include "Enames.h"
#include "audio/SoundPlayer.h"

#include "assets/GrphUnit.h"
#include "game/DieSource.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>

namespace fixture {

// Creates the twelve windows; the returned die source belongs to the game.
inline game::ScriptedDice* createTable(std::initializer_list<std::uint8_t> faces = {}) {
    auto dice = std::make_unique<game::ScriptedDice>(faces);
    auto* raw = dice.get();
    createWindows(std::move(dice));
    return raw;
}

inline void clickSplash() {
    QTest::mouseClick(Form2->ui.Image1, Qt::LeftButton);
}

// Shows the table: the splash is clicked away and the names dialog kept from opening.
inline void showTable() {
    onModal(Form2, [](QWidget*) { clickSplash(); });
    Form1->show();
    Form1->ooTimer1.stop();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

// Begins the game as "Играть !" does, without the names dialog.
inline void beginGame() {
    Form1->game().confirmNames("АНЯ", "БОРЯ");
    Form1->mirror();
}

inline QImage picture(const QString& name) {
    return Graphica->picture(name).toImage();
}

inline bool samePicture(const QPixmap& a, const QImage& b) {
    return a.toImage().convertToFormat(QImage::Format_ARGB32) ==
           b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace fixture
