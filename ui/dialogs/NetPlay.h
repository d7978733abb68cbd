#pragma once

#include "ui_NetPlay.h"

#include "Form.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

// "Игра по сети": the player's name, then either creating a game (this computer's addresses and
// the invitation code, shown large while it waits for a guest) or joining one (the friend's
// address and code, typed, or the address picked from the games heard on the local network). It
// only asks and shows; the network seat does the connecting and the listening.
class TNetPlay : public ui::Form<QDialog> {
    Q_OBJECT

public:
    explicit TNetPlay(QWidget* parent = nullptr);

    QString playerName() const;
    QString typedAddress() const;
    QString typedCode() const;

    // Waiting for a guest: where to reach this computer, and the code to pass on. `onlyHere`: the
    // computer has no address but its own loopback.
    void showHosting(const QStringList& addresses, const QString& code, bool onlyHere);
    // What is happening now, in words: waiting, connecting, why it failed.
    void showStatus(const QString& text);
    // While a connection is being tried, the join page takes no second try.
    void setConnecting(bool connecting);

    // A game heard on the local network: who hosts it, and the address to type for it.
    struct LanGame {
        QString name;
        QString address;
    };
    // The games heard now; the line picked stays picked while its game is listed.
    void showLanGames(const QList<LanGame>& games);
    // Nothing can be heard, and why.
    void showLanProblem(const QString& text);

    Ui::TNetPlay ui;

signals:
    // "Создать игру".
    void hostAsked();
    // "Подключиться" with an address and a code typed.
    void joinAsked();
    // The status has changed (a screen reader is told).
    void statusShown(const QString& text);
    // The join page is showing (listen for games on the local network), or the window has closed.
    void browsing(bool on);

protected:
    void FormShow() override;
    void FormHide() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hostButtonClick();
    void joinButtonClick();
    void pickLanGame();
};
