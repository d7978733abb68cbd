/*
 * Gathers the name, address and code for a network game and turns button presses into signals,
 * while the replies come back in through showHosting, showLanGames, showLanProblem, showStatus and
 * setConnecting. The current page of ui.pages is shared state: setConnecting reads it to decide
 * whether the name may be edited, so the page has to be set before that call. The enabled state of
 * the address field likewise tells pickLanGame whether a connection is being tried.
 */
#include "NetPlay.h"

#include "DialogKit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The values are used as indexes into ui.pages, so their order must match the order of the pages
// in the form.
enum Page { Choice, Hosting, Joining };

} // namespace

TNetPlay::TNetPlay(QWidget* parent)
    : ui::Form<QDialog>(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowCloseButtonHint) {
    ui.setupUi(this);
    ui.nameEdit->setValidator(new dialogs::CapitalsValidator(ui.nameEdit));
    connect(ui.hostButton, &QPushButton::clicked, this, &TNetPlay::hostButtonClick);
    connect(ui.joinButton, &QPushButton::clicked, this, &TNetPlay::joinButtonClick);
    connect(ui.connectButton, &QPushButton::clicked, this, [this] {
        // The address is trimmed first, so one made of blanks counts as empty and no signal goes
        // out.
        if (!typedAddress().isEmpty()) {
            emit joinAsked();
        }
    });
    connect(ui.cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a field is handled below, never by a default button.
    for (QPushButton* button : {ui.hostButton, ui.joinButton, ui.connectButton, ui.cancelButton}) {
        // Push buttons inside a QDialog are auto-default from the start, so both flags must go or
        // Enter in the name field could press one.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // Enter in the address field goes on to the code, and in the code field connects.
    connect(ui.addressEdit, &QLineEdit::returnPressed, this, [this] { ui.codeEdit->setFocus(); });
    // click() does nothing on a disabled button, so Enter cannot start a second try while
    // setConnecting(true) holds.
    connect(ui.codeEdit, &QLineEdit::returnPressed, ui.connectButton, &QPushButton::click);
    // A click, Enter or the space bar on a heard game fills in its address.
    connect(ui.lanGames, &QListWidget::itemClicked, this, &TNetPlay::pickLanGame);
    // Where a single click also activates an item, both signals arrive and pickLanGame simply runs
    // twice with the same result.
    connect(ui.lanGames, &QListWidget::itemActivated, this, &TNetPlay::pickLanGame);
    ui.lanGames->installEventFilter(this);
}

QString TNetPlay::playerName() const {
    return ui.nameEdit->text().trimmed();
}

QString TNetPlay::typedAddress() const {
    return ui.addressEdit->text().trimmed();
}

QString TNetPlay::typedCode() const {
    return ui.codeEdit->text();
}

void TNetPlay::FormShow() {
    // Every opening starts with the choice; the name and the address typed last time stay.
    ui.pages->setCurrentIndex(Choice);
    ui.nameEdit->setEnabled(true);
    ui.codeEdit->clear();
    // The page is already Choice here, so the name stays enabled. Were Hosting still current, this
    // call would disable the name and it could not take the focus below.
    setConnecting(false);
    showStatus({});
    ui.nameEdit->setFocus();
}

// The signal goes out whichever page was open, so a receiver can get false without an earlier
// true.
void TNetPlay::FormHide() {
    emit browsing(false);
}

void TNetPlay::hostButtonClick() {
    // Only the name is locked here; the page changes when showHosting is called.
    ui.nameEdit->setEnabled(false);
    emit hostAsked();
}

void TNetPlay::joinButtonClick() {
    ui.pages->setCurrentIndex(Joining);
    ui.addressEdit->setFocus();
    // The list is emptied before browsing(true), so games delivered straight from that signal are
    // not wiped again.
    showLanGames({});
    emit browsing(true);
}

void TNetPlay::showLanGames(const QList<LanGame>& games) {
    // clear() deletes the items, so the picked address is copied out first and matched again by
    // value. With B picked out of A and B, a new list of B and C keeps B current, while a list of
    // C alone restores no pick.
    const QListWidgetItem* current = ui.lanGames->currentItem();
    const QString picked = current ? current->data(Qt::UserRole).toString() : QString();
    const bool hadFocus = ui.lanGames->hasFocus();
    ui.lanGames->clear();
    for (const LanGame& game : games) {
        auto* item = new QListWidgetItem(QStringLiteral("%1 — %2").arg(game.name, game.address),
                                         ui.lanGames);
        item->setData(Qt::UserRole, game.address);
        if (game.address == picked) {
            ui.lanGames->setCurrentItem(item);
        }
    }
    ui.lanGames->setEnabled(!games.isEmpty());
    ui.lanCaption->setText(games.isEmpty() ? QStringLiteral("Игр в локальной сети не слышно")
                                           : QStringLiteral("Игры в &локальной сети:"));
    // An empty list is disabled and cannot keep the keyboard, so the focus it had moves to the
    // address field.
    if (hadFocus && games.isEmpty()) {
        ui.addressEdit->setFocus();
    }
}

void TNetPlay::showLanProblem(const QString& text) {
    ui.lanGames->clear();
    ui.lanGames->setEnabled(false);
    ui.lanCaption->setText(text);
}

void TNetPlay::pickLanGame() {
    const QListWidgetItem* item = ui.lanGames->currentItem();
    // showLanGames can enable the list again during a connection attempt; checking the address
    // field keeps a pick from changing the address meanwhile.
    if (item == nullptr || !ui.addressEdit->isEnabled()) {
        return;
    }
    ui.addressEdit->setText(item->data(Qt::UserRole).toString());
    ui.codeEdit->setFocus();
}

bool TNetPlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui.lanGames && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        pickLanGame();
        return true;
    }
    return ui::Form<QDialog>::eventFilter(watched, event);
}

void TNetPlay::showHosting(const QStringList& addresses, const QString& code, bool onlyHere) {
    ui.addressesCaption->setText(
        onlyHere
            ? QStringLiteral("Других адресов нет: подключиться можно только с этого компьютера:")
            : QStringLiteral("Адреса этого компьютера:"));
    ui.addresses->setText(addresses.join(QLatin1Char('\n')));
    ui.code->setText(code);
    // A reader speaks what the labels show, after what they are.
    ui.addresses->setAccessibleName(ui.addressesCaption->text() + QLatin1Char(' ') +
                                    addresses.join(QStringLiteral(", ")));
    ui.code->setAccessibleName(QStringLiteral("Код приглашения: ") + code);
    ui.pages->setCurrentIndex(Hosting);
    ui.cancelButton->setFocus();
}

void TNetPlay::showStatus(const QString& text) {
    ui.status->setText(text);
    ui.status->setAccessibleName(text.isEmpty() ? QStringLiteral("Состояние") : text);
    if (!text.isEmpty()) {
        emit statusShown(text);
    }
}

// Passing false is not a plain undo: the list comes back only if it holds games, and the name only
// if the page is not Hosting.
void TNetPlay::setConnecting(bool connecting) {
    ui.connectButton->setEnabled(!connecting);
    ui.addressEdit->setEnabled(!connecting);
    ui.codeEdit->setEnabled(!connecting);
    ui.lanGames->setEnabled(!connecting && ui.lanGames->count() > 0);
    ui.nameEdit->setEnabled(!connecting && ui.pages->currentIndex() != Hosting);
}
