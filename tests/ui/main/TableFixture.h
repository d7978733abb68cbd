#pragma once

// Shared pieces of the main-window tests: the windows with scripted dice, the table shown with
// the splash clicked away, and a way to act inside a modal dialog's loop.

#include "WindowFixture.h"

#include "MainUnit.h"
#include "PictureBox.h"
#include "Seat.h"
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

// A seat played from elsewhere than this keyboard: it has player 2's turns while it is on. Add it
// to the table's input gate.
class AwaySeat : public Seat {
public:
    bool on = false;
    bool turn() const override {
        const game::Game& g = Form1->game();
        return on && g.currentPlayer() == 2 && !g.gameOver();
    }
};

inline QImage picture(const QString& name) {
    return Graphica->picture(name).toImage();
}

inline bool samePicture(const QPixmap& a, const QImage& b) {
    return a.toImage().convertToFormat(QImage::Format_ARGB32) ==
           b.convertToFormat(QImage::Format_ARGB32);
}

inline QString toQString(const std::string& s) {
    return QString::fromStdString(s);
}

// Every widget shows what the model holds.
inline void verifyMirror() {
    game::Game& g = Form1->game();
    for (int p = 1; p <= 2; ++p) {
        for (auto c : game::kAllCategories) {
            const auto& e = g.entry(p, c);
            QCOMPARE(Form1->categoryBox(p, c)->isChecked(), e.ticked);
            QCOMPARE(Form1->categoryBox(p, c)->isEnabledTo(Form1), e.boxEnabled);
            QCOMPARE(Form1->pointsLabel(p, c)->text(), toQString(e.points));
            QCOMPARE(Form1->pointsLabel(p, c)->isEnabledTo(Form1), e.labelEnabled);
        }
        QCOMPARE((p == 1 ? Form1->ui.PtsSum1 : Form1->ui.PtsSum2)->text(), toQString(g.sumText(p)));
        QCOMPARE(Form1->nameLabel(p)->text(), toQString(g.nameLabelText(p)));
        QCOMPARE(Form1->nameLabel(p)->isEnabledTo(Form1), g.nameLabelEnabled(p));
    }
    for (int d = 1; d <= 5; ++d) {
        PictureBox* die = Form1->diceImage(d);
        QCOMPARE(die->isVisibleTo(Form1), g.dieVisible(d));
        QCOMPARE(die->isEnabledTo(Form1), g.dieEnabled(d));
        QCOMPARE(die->pos(), QPoint(g.diePosition(d).left, g.diePosition(d).top));
        if (g.dieVisible(d)) {
            const int face = g.diceOnTable()[size_t(d - 1)];
            QVERIFY(fixture::samePicture(die->pixmap(), Form1->faceBitmap(face).toImage()));
        }
    }
    const QString marker = g.markerPlayer() == 2 ? QStringLiteral("BlueB") : QStringLiteral("RedB");
    for (int m = 1; m <= 3; ++m) {
        QCOMPARE(Form1->throwMarker(m)->isVisibleTo(Form1), g.markerVisible(m));
        QVERIFY(fixture::samePicture(Form1->throwMarker(m)->pixmap(), fixture::picture(marker)));
    }
    PictureBox* cup = Form1->ui.BeakerImage;
    QCOMPARE(cup->isEnabledTo(Form1), g.cupEnabled());
    QCOMPARE(cup->y(), g.cupTop());
    const QImage frame = fixture::picture(QStringLiteral("Bk%1").arg(g.cupFrame()));
    QVERIFY(fixture::samePicture(cup->pixmap(), frame));
    QCOMPARE(cup->size(), frame.deviceIndependentSize().toSize());
    QCOMPARE(Form1->Thrower.isActive(), g.throwerRunning());
    QCOMPARE(Form1->novo.isActive(), g.novoRunning());
}

} // namespace fixture
