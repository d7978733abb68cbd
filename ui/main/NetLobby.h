#pragma once

#include "net/Link.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QWidget;
class TNetPlay;

namespace net {
class LanBrowser;
}

// Where a network game is set up, from the window "Игра по сети": it hosts (the door and the
// announcement on the local network) and it joins (the games heard on the local network, one
// attempt at a time). It hands over each admitted link, and it plays no game itself.
class NetLobby : public QObject {
    Q_OBJECT

public:
    NetLobby();
    ~NetLobby() override;

    // Shows the window over `parent` until it closes: by the player, or by closeWindow() once a
    // game starts. The attempt to join and the announcement end with it; the door stays while
    // the seat keeps it (gameStarts()).
    void exec(QWidget& parent);
    void closeWindow();
    // Shown in the window while it is open.
    void showStatus(const QString& text);
    // The name typed for the player here.
    const QString& playerName() const { return name_; }

    // The admitted link's game has begun here: the announcement ends, and the door refuses every
    // new guest but lets the one admitted return.
    void gameStarts();
    // The hosted game, and everything it holds, ends.
    void closeDoor();

signals:
    // A guest passed the door, or our attempt to join was admitted. The receiver owns `link`.
    void admitted(net::Link* link);
    // The window shows a sentence, for a screen reader.
    void statusShown(const QString& text);

private:
    struct Hosting;

    void host();
    void join();
    void browse(bool on);
    void showLanGames();

    QPointer<TNetPlay> window_;
    QString name_;
    std::unique_ptr<Hosting> hosting_;
    std::unique_ptr<net::LanBrowser> browser_; // while the join page shows
    QPointer<net::Link> joining_;
};
