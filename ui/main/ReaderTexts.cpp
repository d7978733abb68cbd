#include "ReaderTexts.h"

#include <QStringList>

#include <cstdlib>
#include <vector>

namespace reader {

namespace {

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// "кость 3", "кости 1 и 4", "кости 1, 2 и 5".
QString diceNumbers(const std::vector<int>& numbers) {
    QString text = numbers.size() == 1 ? QStringLiteral("кость ") : QStringLiteral("кости ");
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            text += i + 1 == numbers.size() ? QStringLiteral(" и ") : QStringLiteral(", ");
        }
        text += QString::number(numbers[i]);
    }
    return text;
}

} // namespace

QString points(int n) {
    const int tens = std::abs(n) % 100;
    const int units = tens % 10;
    const char* word = "очков";
    if (tens < 11 || tens > 14) {
        if (units == 1) {
            word = "очко";
        } else if (units >= 2 && units <= 4) {
            word = "очка";
        }
    }
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

QString points(const std::string& labelText) {
    bool ok = false;
    const int n = QString::fromStdString(labelText).toInt(&ok);
    return points(ok ? n : 0);
}

QString categoryBox(game::Category c, const std::string& labelText, bool ticked) {
    QString text = fromUtf8(game::caption(c)) + QStringLiteral(", ");
    if (ticked) {
        text += QStringLiteral("отмечено, ");
    }
    return text + points(labelText);
}

QString die(int die, int face) {
    static const char* const kFaceWords[] = {"один", "два", "три", "четыре", "пять", "шесть"};
    const QString shows =
        face == 0 ? QStringLiteral("в стакане") : QString::fromUtf8(kFaceWords[face - 1]);
    return QStringLiteral("Кость %1: %2").arg(die).arg(shows);
}

QString throwsLeft(int n) {
    return QStringLiteral("Осталось бросков: %1").arg(n);
}

QString sum(const std::string& sumText) {
    return QStringLiteral("Сумма: ") + QString::fromStdString(sumText);
}

QString thrown(const game::Dice& dice) {
    QStringList faces;
    for (const auto face : dice) {
        faces << QString::number(face);
    }
    return QStringLiteral("Выпало: ") + faces.join(QStringLiteral(", "));
}

namespace {

// What `who` does with `move` in this state, said before it acts; empty for a returned die, which
// is told with the throw after it.
QString moveText(const QString& who, const game::Move& move, const game::Game& g) {
    switch (move.kind) {
    case game::Move::Kind::throwDice: {
        // The dice in the cup before a later throw are the ones just returned.
        std::vector<int> returned;
        if (g.throwsLeft() < game::kThrowsPerTurn) {
            for (int d = 1; d <= game::kDiceCount; ++d) {
                if (g.diceOnTable()[static_cast<std::size_t>(d - 1)] == 0) {
                    returned.push_back(d);
                }
            }
        }
        if (returned.empty()) {
            return who + QStringLiteral(" бросил кости");
        }
        return who + QStringLiteral(" вернул ") + diceNumbers(returned);
    }
    case game::Move::Kind::tick: {
        bool ok = false;
        const auto& shown = g.entry(g.currentPlayer(), move.category).points;
        const int n = QString::fromStdString(shown).toInt(&ok);
        return who + QStringLiteral(" отметил «%1»: %2")
                         .arg(fromUtf8(game::caption(move.category)))
                         .arg(ok ? n : 0);
    }
    case game::Move::Kind::returnDie:
        break;
    }
    return {};
}

} // namespace

QString computerAction(const game::Move& move, const game::Game& g) {
    return moveText(QStringLiteral("Компьютер"), move, g);
}

QString opponentMove(const game::Move& move, const game::Game& g) {
    return moveText(QStringLiteral("Соперник"), move, g);
}

} // namespace reader
