/*
 * Builds the exit question on its own form; setUp waits for the constructor body because ui is
 * constructed after the base.
 */
#include "Ex2Unit.h"

Texiter2* exiter2 = nullptr;

Texiter2::Texiter2(game::Game& game, QWidget* parent)
    : ExitQuestion(game, Tune::LeftAlone, parent) {
    setUp(ui);
}
