/*
 * Reviews a recorded game and presents the result as a chart, two summary lines and a table of
 * decisions. refresh stores the review and fills the widgets from it. A decision is identified by
 * its index in review_.decisions, which is also its row in ui.list, while markerDecision_ runs
 * parallel to the chart's markers. With these, chartMarkerChosen goes from a marker to a row and
 * rowChosen from a row back to a marker. Both rely on what the last refresh stored, so the rows,
 * the markers and review_ must be replaced together.
 */
#include "Razbor.h"

#include "game/Game.h"

#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QTableWidgetItem>

#include <map>

Trazbor* razbor = nullptr;

namespace {

// The order is shared by kWidths and by the cells array in refresh; a column moved in one place
// must be moved in all three.
enum Column { kTurn, kPlayer, kDice, kDone, kBest, kChance, kPoints };
constexpr std::array<int, 7> kWidths = {36, 86, 66, 132, 132, 74, 56};

// The Russian locale writes a decimal comma, so 12.34 becomes "12,3".
QString oneDecimal(double value) {
    return QLocale(QLocale::Russian).toString(value, 'f', 1);
}

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

QColor playerColour(int player) {
    return player == 1 ? ChanceChart::kRed : ChanceChart::kBlue;
}

} // namespace

Trazbor::Trazbor(const game::Game& game, QWidget* parent)
    : ui::Form<QWidget>(parent, ui::kMinimiseAndClose, ui::Centring::FirstShowing), game_(game) {
    ui.setupUi(this);
    // The widths go in by column index and the header is then fixed, so the user cannot drag the
    // columns to other sizes.
    for (std::size_t c = 0; c < kWidths.size(); ++c) {
        ui.list->setColumnWidth(static_cast<int>(c), kWidths[c]);
    }
    ui.list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui.list->verticalHeader()->setDefaultSectionSize(ui.list->fontMetrics().height() + 4);
    connect(ui.chart, &ChanceChart::markerChosen, this, &Trazbor::chartMarkerChosen);
    connect(ui.list, &QTableWidget::itemSelectionChanged, this, &Trazbor::rowChosen);
    connect(ui.closeButton, &QPushButton::clicked, this, &QWidget::close);
}

Trazbor::~Trazbor() {
    // The global is cleared only if it points at this window, so destroying another instance
    // leaves it alone.
    if (razbor == this) {
        razbor = nullptr;
    }
}

// Players count from 1 and the array from 0. The names are empty until refresh has run.
QString Trazbor::name(int player) const {
    return names_[static_cast<std::size_t>(player - 1)];
}

QString Trazbor::describe(const game::Decision& d) const {
    QString text = QStringLiteral("Ход %1, %2: ").arg(d.turn).arg(name(d.player));
    // A throwNo of 0 marks a decision with no dice to show: the dice are left out here, and the
    // table shows a dash for them.
    if (d.throwNo > 0) {
        text += QStringLiteral("кости %1, ").arg(fromStd(game::diceText(d.dice)));
    }
    text += QStringLiteral("%1; лучше: %2. Потеряно %3 п. п. шанса и %4 очка.")
                .arg(fromStd(game::actionText(d)), fromStd(game::bestText(d)),
                     oneDecimal(d.chanceLost()), oneDecimal(d.pointsLost()));
    return text;
}

void Trazbor::refresh() {
    const game::GameRecord& record = game_.reviewedRecord();
    for (int p = 1; p <= game::kPlayerCount; ++p) {
        const std::string& n = record.names()[static_cast<std::size_t>(p - 1)];
        // A player without a name gets a numbered one, such as "ИГРОК 2" for the second.
        names_[static_cast<std::size_t>(p - 1)] =
            n.empty() ? QStringLiteral("ИГРОК %1").arg(p) : fromStd(n);
    }
    review_ = game::reviewGame(record.turns());

    ui.chartTitle->setText(
        QStringLiteral("Шанс на победу игрока %1 по ходам: красная линия — впереди %1, синяя — %2")
            .arg(name(1), name(2)));
    ui.chart->setChances(review_.chance1);

    // One marker for each turn with one of the costliest decisions, in the order of the turns.
    std::map<int, std::vector<int>> byTurn;
    for (const auto& worst : review_.costliest) {
        for (int i : worst) {
            // The costliest lists of both players hold decision indexes and are merged here by
            // turn. The map keeps the turns ascending, so the markers come out in that order too.
            byTurn[review_.decisions[static_cast<std::size_t>(i)].turn].push_back(i);
        }
    }
    std::vector<ChanceChart::Marker> markers;
    markerDecision_.clear();
    for (auto& [turn, decisions] : byTurn) {
        // Sorting puts the decisions of a turn in playing order. If 7 and 5 fall in the same turn,
        // the marker's text describes 5 and then 7, its colour is that of the player who took 5,
        // and markerDecision_ stores 5.
        std::sort(decisions.begin(), decisions.end());
        QStringList texts;
        for (int i : decisions) {
            texts << describe(review_.decisions[static_cast<std::size_t>(i)]);
        }
        const int player = review_.decisions[static_cast<std::size_t>(decisions.front())].player;
        markers.push_back({turn, texts.join(QLatin1Char('\n')), playerColour(player)});
        // Pushed in step with markers, so that one index serves both vectors.
        markerDecision_.push_back(decisions.front());
    }
    ui.chart->setMarkers(std::move(markers));

    for (int p = 1; p <= game::kPlayerCount; ++p) {
        const auto& s = review_.players[static_cast<std::size_t>(p - 1)];
        QLabel* line = p == 1 ? ui.summary1 : ui.summary2;
        line->setText(
            QStringLiteral("%1: решений %2, как у Мастера %3, потеряно %4 п. п. шанса "
                           "и %5 очка, точность %6")
                .arg(name(p))
                .arg(s.decisions)
                .arg(s.best)
                .arg(oneDecimal(s.chanceLost), oneDecimal(s.pointsLost), oneDecimal(s.accuracy)));
        QPalette palette = line->palette();
        palette.setColor(QPalette::WindowText, playerColour(p));
        line->setPalette(palette);
    }

    // The old items go first; every cell of the new rows is then given a fresh item, which the
    // table owns.
    ui.list->clearContents();
    ui.list->setRowCount(static_cast<int>(review_.decisions.size()));
    for (std::size_t i = 0; i < review_.decisions.size(); ++i) {
        const game::Decision& d = review_.decisions[i];
        const auto& worst = review_.costliest[static_cast<std::size_t>(d.player - 1)];
        // costliest is indexed by player, so a decision is looked up only in the list of the
        // player who took it; a match makes the whole row bold and tinted.
        const bool costly =
            std::find(worst.begin(), worst.end(), static_cast<int>(i)) != worst.end();
        const std::array<QString, 7> cells = {
            QString::number(d.turn),
            name(d.player),
            d.throwNo == 0 ? QStringLiteral("—") : fromStd(game::diceText(d.dice)),
            fromStd(game::actionText(d)),
            fromStd(game::bestText(d)),
            oneDecimal(d.chanceLost()),
            oneDecimal(d.pointsLost()),
        };
        for (std::size_t c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // This covers the last two columns, the lost chance and the lost points, so that their
            // digits line up on the right.
            if (c >= kChance) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            if (c == kPlayer) {
                item->setForeground(playerColour(d.player));
            }
            if (costly) {
                QFont bold = ui.list->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setBackground(d.player == 1 ? QColor(255, 220, 220) : QColor(220, 220, 255));
            }
            ui.list->setItem(static_cast<int>(i), static_cast<int>(c), item);
        }
    }
}

void Trazbor::chartMarkerChosen(int marker) {
    const int decision = markerDecision_.at(static_cast<std::size_t>(marker));
    ui.chosen->setText(ui.chart->markers().at(static_cast<std::size_t>(marker)).text);
    // Without the blocker selectRow would run rowChosen, which would replace the marker's text,
    // possibly several decisions long, with that of the one selected row.
    const QSignalBlocker quiet(ui.list);
    ui.list->selectRow(decision);
    ui.list->scrollToItem(ui.list->item(decision, 0));
}

void Trazbor::rowChosen() {
    const auto rows = ui.list->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return;
    }
    const auto& d = review_.decisions.at(static_cast<std::size_t>(rows.front().row()));
    ui.chosen->setText(describe(d));
    // There is one marker at most for each turn, so a single match is enough to look for; -1
    // remains when the turn has none.
    int marker = -1;
    for (std::size_t m = 0; m < ui.chart->markers().size(); ++m) {
        if (ui.chart->markers()[m].turn == d.turn) {
            marker = static_cast<int>(m);
        }
    }
    ui.chart->setCurrentMarker(marker);
}

// A plain QWidget, unlike QDialog, does not close on Escape by itself.
void Trazbor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    ui::Form<QWidget>::keyPressEvent(event);
}
