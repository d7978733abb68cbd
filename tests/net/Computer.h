/*
 * Runs a game::Game on a timer and ties it to a net::Match, keeping what the match signals in
 * plain fields that can be read afterwards. Moves reach the game two ways: step() acts for the
 * local player, and perform() applies a move handed to the table. Throws started by either advance
 * only in animate(), so the event loop must keep turning between calls. join() comes before
 * step(), which does nothing without a live match.
 */
#pragma once

// One computer of a network game without windows: its game, a table that performs the other
// side's actions at once and animates each throw on a 1 ms timer, and its match once its link is
// admitted. A plain player plays its turns when asked to step.
#include "RecordingView.h"

#include "net/Fault.h"
#include "net/Link.h"
#include "net/Match.h"

#include "game/DieSource.h"
#include "game/Game.h"
#include "game/Moves.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The connected lambdas capture this, so the object must stay at one address; its QTimer member
// already rules out copying and moving.
struct Computer : net::Match::Table {
    explicit Computer(QString name) : name(std::move(name)) {
        game = std::make_unique<game::Game>(view, std::make_unique<game::RandomDice>(7));
        game->formCreate();
        game->formShow();
        game->chooseSpeed(0);
        animator.setInterval(1);
        QObject::connect(&animator, &QTimer::timeout, [this] { animate(); });
        animator.start();
    }

    void join(net::Link* link, const net::MatchLimits& limits = net::MatchLimits()) {
        match = std::make_unique<net::Match>(*game, *this, link, name, limits);
        QObject::connect(match.get(), &net::Match::started, [this] { newGame(false); });
        QObject::connect(match.get(), &net::Match::agreed, [this](net::Message::Kind kind) {
            newGame(kind == net::Message::PlayAgain);
        });
        QObject::connect(match.get(), &net::Match::asked, [this](net::Message::Kind kind) {
            asked.push_back(kind);
            // Tests whether an answer is set, not its value: false is still sent, while an empty
            // optional only records the request.
            if (answer) {
                match->answer(kind, *answer);
            }
        });
        QObject::connect(match.get(), &net::Match::declined,
                         [this](net::Message::Kind) { ++declined; });
        QObject::connect(match.get(), &net::Match::ended, [this](net::Fault f, bool byPeer) {
            fault = f;
            faultByPeer = byPeer;
            ++ends;
        });
        QObject::connect(match.get(), &net::Match::paused, [this] { ++pauses; });
        QObject::connect(match.get(), &net::Match::resumed, [this] { ++resumes; });
    }

    void newGame(bool again) {
        again ? game->playAgainReset() : game->newGameReset();
        // Player 1 is named as the host whichever side this is: where localPlayer() is 2, host is
        // the peer's name and guest is our own.
        const QString host = match->localPlayer() == 1 ? name : match->peerName();
        const QString guest = match->localPlayer() == 1 ? match->peerName() : name;
        game->confirmNames(host.toStdString(), guest.toStdString());
        match->beginGame();
        ++games;
    }

    bool atRest() const override { return !game->throwerRunning() && !game->novoRunning(); }
    void perform(const game::Move& move) override {
        switch (move.kind) {
        case game::Move::Kind::throwDice:
            game->beakerClick();
            break;
        case game::Move::Kind::returnDie:
            game->diceClick(move.die);
            break;
        case game::Move::Kind::tick:
            game->setTicked(move.player, move.category, true);
            break;
        }
    }

    void animate() {
        if (game->throwerRunning()) {
            game->throwerTick();
        } else if (game->novoRunning()) {
            game->novoTick();
        } else if (match) {
            // Reached on each timeout that finds no animation running, not once per throw, so the
            // match gets this call repeatedly while the table rests.
            match->tableSettled();
        }
    }

    // One step of a plain player on his own turn: throw; once, return the dice below 4 and throw
    // again; then tick the open category that scores most.
    void step() {
        if (!match || !match->live() || game->gameOver() || !atRest() ||
            game->currentPlayer() != match->localPlayer()) {
            return;
        }
        const int me = match->localPlayer();
        if (game->throwsLeft() == game::kThrowsPerTurn) {
            game->beakerClick();
            return;
        }
        // The flag matters when no die is below 4: with 4 5 6 4 5 nothing goes back and no throw
        // follows, so throwsLeft() stays 2 and without the flag later steps would end here again
        // and never tick.
        if (game->throwsLeft() == 2 && !returnedThisTurn) {
            returnedThisTurn = true;
            for (int d = 1; d <= game::kDiceCount; ++d) {
                // Dice count from 1 in diceClick() but from 0 in diceOnTable(): with 2 5 1 6 3
                // showing, dice 1, 3 and 5 go back.
                if (game->diceOnTable()[static_cast<std::size_t>(d - 1)] < 4) {
                    game->diceClick(d);
                }
            }
            if (game::diceInCup(*game) != 0) {
                game->beakerClick();
            }
            return;
        }
        game::Category best = game::Category::Zorvik;
        // Starting below zero lets an open category worth 0 be chosen. The strict comparison keeps
        // the earlier of equals: open values 0, 12, 12 give the second.
        int bestPoints = -1;
        for (const auto c : game::kAllCategories) {
            const auto& e = game->entry(me, c);
            const int points = e.points == game::kNoPoints ? 0 : std::stoi(e.points);
            if (!e.ticked && e.boxEnabled && points > bestPoints) {
                best = c;
                bestPoints = points;
            }
        }
        returnedThisTurn = false;
        game->setTicked(me, best, true);
    }

    QString name;
    RecordingView view;
    // Members are destroyed in reverse order, so the match goes before the game it was built on,
    // and the game before its view.
    std::unique_ptr<game::Game> game;
    QTimer animator;
    std::unique_ptr<net::Match> match;
    bool returnedThisTurn = false;
    std::optional<bool> answer;
    std::vector<net::Message::Kind> asked;
    int declined = 0;
    int games = 0;
    int ends = 0;
    int pauses = 0;
    int resumes = 0;
    net::Fault fault = net::Fault::None;
    bool faultByPeer = false;
};
