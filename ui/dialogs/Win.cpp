#include "Win.h"

#include "DialogKit.h"
#include "Enames.h"
#include "Ex2Unit.h"

#include "assets/Pictures.h"
#include "game/Game.h"

#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>

TWinner* Winner = nullptr;

namespace {

// The trophy is a vector drawing stretched to fill its element; the dialog shows around it. It is
// drawn with a pixel for each of the screen's, as the other pictures take their @2x files.
QPixmap trophy(QSize size) {
    const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/pictures/trophy.svg"));
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return picture;
}

} // namespace

TWinner::TWinner(game::Game& game, QWidget* parent)
    : ui::Form<QDialog>(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      game_(game), musplayer("sound/tada.wav") {
    ui.setupUi(this);
    ui.Image1->setPixmap(trophy(ui.Image1->size()));
    ui.BitBtn1->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_retry.png")));
    ui.BitBtn2->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_cancel.png")));
    dialogs::fitToText(
        {ui.WinnersName, ui.pob, ui.StaticText3, ui.StaticText4, ui.StaticText5, ui.StaticText6});
    connect(ui.BitBtn1, &QPushButton::clicked, this, &TWinner::BitBtn1Click);
    connect(ui.BitBtn2, &QPushButton::clicked, this, &TWinner::BitBtn2Click);
}

void TWinner::FormShow() {
    game_.winnerShown();
    QString name;
    QColor colour;
    QString result = QStringLiteral("ВЫ ПОБЕДИЛИ !");
    switch (game_.outcome()) {
    case game::Outcome::Player1Wins:
        name = QString::fromStdString(game_.playerName(1));
        colour = Qt::red;
        break;
    case game::Outcome::Player2Wins:
        name = QString::fromStdString(game_.playerName(2));
        colour = Qt::blue;
        break;
    case game::Outcome::Draw:
        name = QStringLiteral("ВЕЛИКОЛЕПНО !");
        colour = Qt::black;
        result = QStringLiteral("ВЫ СЫГРАЛИ В НИЧЬЮ !");
        break;
    }
    ui.WinnersName->setStyleSheet(
        QStringLiteral("font: bold 21px \"Comic Sans MS\"; color: %1;").arg(colour.name()));
    ui.WinnersName->setText(name);
    ui.pob->setText(result);
    dialogs::fitToText({ui.WinnersName, ui.pob});
    ui.BitBtn1->setFocus();
}

void TWinner::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TWinner::FormClose() {
    game_.winnerClosed();
}

void TWinner::reject() {}

// Runs inside the modal loop, which itself runs inside the hand-over that ended the game; the
// reset re-enters the commits and hand-overs, and the names dialog waits without a loop of its own.
void TWinner::BitBtn1Click() {
    if (askFirst_) {
        askFirst_();
        return;
    }
    againAgreed();
    emit tableEnabled(false);
    enternames->show();
}

void TWinner::againAgreed() {
    ui.BitBtn1->setEnabled(true);
    done(QDialog::Accepted);
    game_.playAgainReset();
    emit tableChanged();
}

void TWinner::setAskFirst(std::function<void()> ask) {
    askFirst_ = std::move(ask);
    setAsking(false);
}

void TWinner::setAsking(bool asking) {
    ui.BitBtn1->setEnabled(!asking);
}

void TWinner::BitBtn2Click() {
    exiter2->exec();
}
