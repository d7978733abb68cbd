#pragma once

#include "ui_Razbor.h"

#include "Form.h"

#include "game/Review.h"

#include <QWidget>

namespace game {
class Game;
}

// "Разбор партии": the reviewed game, as a chart of player 1's chance of winning, each player's
// summary, and every decision with what Мастер would have done and what it cost.
class Trazbor : public ui::Form<QWidget> {
    Q_OBJECT

public:
    explicit Trazbor(const game::Game& game, QWidget* parent = nullptr);
    ~Trazbor() override;

    // Reviews the game to review afresh (the current one, or the one before) and shows it.
    void refresh();
    const game::Review& review() const { return review_; }
    // The decision of each marker on the chart.
    const std::vector<int>& markerDecisions() const { return markerDecision_; }

    Ui::Trazbor ui;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chartMarkerChosen(int marker);
    void rowChosen();
    QString describe(const game::Decision& d) const;
    QString name(int player) const;

    const game::Game& game_;
    game::Review review_;
    std::array<QString, game::kPlayerCount> names_;
    std::vector<int> markerDecision_;
};

extern Trazbor* razbor;
