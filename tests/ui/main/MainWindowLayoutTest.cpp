// The playing table as its definition gives it: every element's place, text, font, colour,
// flags and hint, the drawing order, the status bar and the menu.

#include "TableFixture.h"

#include "Bevel.h"

#include <QAction>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QRawFont>
#include <QStyleOptionMenuItem>

#include <functional>
#include <map>
#include <vector>

namespace {

const QString kMarkersHint = QStringLiteral("Столько у Вас осталось ходов");
const QString kCupHint = QStringLiteral("Щелкните, чтобы кинуть кости");
const QString kDieHint = QStringLiteral("Щелкните, чтобы вернуть в стакан");

struct Row {
    const char* name;
    QRect geometry;
    QString text;
    QString hint;
};

// Background elements in drawing order.
const std::vector<Row>& background() {
    static const std::vector<Row> rows = {
        {"Bevel7", {257, 6, 97, 21}, {}, {}},
        {"Bevel6", {0, 0, 612, 355}, {}, {}},
        {"Image1", {259, 8, 92, 17}, {}, kMarkersHint},
        {"Bevel5", {467, 323, 137, 25}, {}, {}},
        {"Bevel3", {8, 323, 137, 25}, {}, {}},
        {"Bevel1", {150, 29, 311, 319}, {}, {}},
        {"playfield", {153, 32, 305, 313}, {}, {}},
        {"Bevel2", {7, 29, 137, 292}, {}, {}},
        {"Sum1", {15, 329, 40, 13}, QStringLiteral("СУММА"), {}},
        {"PtsSum1", {123, 329, 6, 13}, QStringLiteral("0"), {}},
        {"BeakerImage", {235, 64, 140, 139}, {}, kCupHint},
        {"Dice3", {284, 288, 44, 44}, {}, kDieHint},
        {"Dice2", {225, 288, 44, 44}, {}, kDieHint},
        {"Dice1", {166, 288, 44, 44}, {}, kDieHint},
        {"Dice4", {343, 288, 44, 44}, {}, kDieHint},
        {"Dice5", {402, 288, 44, 44}, {}, kDieHint},
        {"Bevel4", {467, 29, 137, 292}, {}, {}},
        {"Sum2", {472, 329, 40, 13}, QStringLiteral("СУММА"), {}},
        {"PtsSum2", {580, 329, 6, 13}, QStringLiteral("0"), {}},
        {"Ico1", {321, 8, 17, 17}, {}, kMarkersHint},
        {"Ico2", {297, 8, 17, 17}, {}, kMarkersHint},
        {"Ico3", {273, 8, 17, 17}, {}, kMarkersHint},
    };
    return rows;
}

const char* const kBoxes[2][12] = {
    {"Zorvik1", "Bigstraight1", "Smallstraight1", "Fullhouse1", "FourOK1", "Choice1", "Sixes1",
     "Fives1", "Fours1", "Threes1", "Deuces1", "Aces1"},
    {"Zorvik2", "BigStraight2", "SmallStraight2", "FullHouse2", "FourOK2", "Choice2", "Sixes2",
     "Fives2", "Fours2", "Threes2", "Deuces2", "Aces2"},
};
const char* const kCategoryNames[12] = {"Zorvik", "BigStraight", "SmallStraight", "FullHouse",
                                        "FourOK", "Choice",      "Sixes",         "Fives",
                                        "Fours",  "Threes",      "Deuces",        "Aces"};
const char* const kCaptions[12] = {"Зорвик",   "Большой стрейт", "Малый стрейт", "Фулл хаус",
                                   "4 равных", "Выбор",          "Шестерки",     "Пятерки",
                                   "Четверки", "Тройки",         "Двойки",       "Единицы"};

QWidget* element(const QString& name) {
    auto* w = Form1->findChild<QWidget*>(name);
    if (w == nullptr) {
        qFatal("no element %s", qPrintable(name));
    }
    return w;
}

// How a menu draws an item: the style option it hands to the style.
class MenuProbe : public QMenu {
public:
    using QMenu::initStyleOption;
};

} // namespace

class MainWindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        fixture::createTable();
        Form2->Timer1.stop(); // the splash is never shown here
        Form1->ensurePolished();
        Form1->layout()->activate();
    }
    void cleanupTestCase() { destroyWindows(); }

    void window() {
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Зорвики"));
        QCOMPARE(Form1->centralWidget()->size(), QSize(612, 374));
        QCOMPARE(Form1->centralWidget()->y(), Form1->menuBar()->height());
        QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
        const Qt::WindowFlags flags = Form1->windowFlags();
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
    }

    void backgroundElement_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        for (const Row& r : background()) {
            QTest::newRow(r.name) << QString::fromLatin1(r.name) << r.geometry << r.text << r.hint;
        }
    }
    void backgroundElement() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QWidget* w = element(name);
        QCOMPARE(w->parentWidget(), Form1->centralWidget());
        QCOMPARE(w->geometry(), geometry);
        QCOMPARE(w->toolTip(), hint);
        QVERIFY(w->isEnabled());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->font().family(), QStringLiteral("MS Sans Serif"));
            QCOMPARE(label->font().pixelSize(), 11);
            QVERIFY(!label->font().bold());
            QVERIFY(!label->autoFillBackground()); // drawn on the window background
        }
        // Dice are hidden until the first throw; everything else shows.
        QCOMPARE(w->isHidden(), name.startsWith(QLatin1String("Dice")));
    }

    void frameLines_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lines");
        QTest::newRow("Bevel7") << "Bevel7" << int(Bevel::SunkenOutline);
        for (const char* ridge : {"Bevel6", "Bevel1", "Bevel2", "Bevel4"}) {
            QTest::newRow(ridge) << ridge << int(Bevel::RaisedRidge);
        }
        for (const char* groove : {"Bevel3", "Bevel5"}) {
            QTest::newRow(groove) << groove << int(Bevel::EtchedGroove);
        }
    }
    void frameLines() {
        QFETCH(QString, name);
        QFETCH(int, lines);
        auto* bevel = qobject_cast<Bevel*>(element(name));
        QVERIFY(bevel);
        QCOMPARE(int(bevel->lines()), lines);
    }

    void pictures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("transparent");
        QTest::newRow("Image1") << "Image1"
                                << "strip" << false;
        QTest::newRow("playfield") << "playfield"
                                   << "playfield" << false;
        QTest::newRow("BeakerImage") << "BeakerImage"
                                     << "Bk1" << false;
        for (int d = 1; d <= 5; ++d) {
            const QString name = QStringLiteral("Dice%1").arg(d);
            QTest::newRow(qPrintable(name)) << name << QString() << true;
        }
        for (int m = 1; m <= 3; ++m) {
            const QString name = QStringLiteral("Ico%1").arg(m);
            QTest::newRow(qPrintable(name)) << name << QString() << false;
        }
    }
    void pictures() {
        QFETCH(QString, name);
        QFETCH(QString, picture);
        QFETCH(bool, transparent);
        auto* box = qobject_cast<PictureBox*>(element(name));
        QVERIFY(box);
        QCOMPARE(box->transparent(), transparent);
        if (picture.isEmpty()) {
            // Die faces come with the first throw, markers with the first showing.
            QVERIFY(box->pixmap().isNull());
        } else {
            QVERIFY(fixture::samePicture(box->pixmap(),
                                         QImage(QStringLiteral(":/pictures/%1.png").arg(picture))));
        }
    }

    // Later siblings are drawn over earlier ones; the controls lie above every background element.
    void drawingOrder() {
        const QObjectList children = Form1->centralWidget()->children();
        int previous = -1;
        for (const Row& r : background()) {
            const int at = int(children.indexOf(element(QString::fromLatin1(r.name))));
            QVERIFY2(at > previous, r.name);
            previous = at;
        }
        for (int p = 0; p < 2; ++p) {
            for (const char* box : kBoxes[p]) {
                QVERIFY(children.indexOf(element(QString::fromLatin1(box))) > previous);
            }
        }
        for (const char* above : {"PlayerOnesName", "PlayerTwosName", "StatusBar1"}) {
            QVERIFY(children.indexOf(element(QString::fromLatin1(above))) > previous);
        }
    }

    void nameLabel_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("PlayerOnesName") << "PlayerOnesName" << QRect(7, 3, 69, 25)
                                        << QStringLiteral("ИГРОК 1") << QColor(255, 0, 0) << true;
        QTest::newRow("PlayerTwosName") << "PlayerTwosName" << QRect(467, 4, 69, 25)
                                        << QStringLiteral("ИГРОК 2") << QColor(0, 0, 255) << false;
    }
    void nameLabel() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(bool, enabled);
        auto* label = qobject_cast<QLabel*>(element(name));
        QVERIFY(label);
        QCOMPARE(label->geometry(), geometry);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->font().family(), QStringLiteral("Comic Sans MS"));
        QCOMPARE(label->font().pixelSize(), 15);
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), colour);
        QCOMPARE(label->isEnabled(), enabled);
        QVERIFY(label->toolTip().isEmpty());
    }

    void sheetRow_data() {
        QTest::addColumn<int>("player");
        QTest::addColumn<int>("row");
        for (int p = 1; p <= 2; ++p) {
            for (int n = 1; n <= 12; ++n) {
                QTest::addRow("%s", kBoxes[p - 1][n - 1]) << p << n;
            }
        }
    }
    void sheetRow() {
        QFETCH(int, player);
        QFETCH(int, row);
        const int top = 35 + 24 * (row - 1);
        const int boxWidth = row == 2 ? 105 : 97;
        // Player 2's "4 равных" row stands one pixel to the left.
        const int shift = player == 2 && row == 5 ? -1 : 0;
        const int boxLeft = player == 1 ? 13 : 473 + shift;
        const int pointsLeft = player == 1 ? 125 : 585 + shift;

        auto* box =
            qobject_cast<QCheckBox*>(element(QString::fromLatin1(kBoxes[player - 1][row - 1])));
        QVERIFY(box);
        QCOMPARE(box->geometry(), QRect(boxLeft, top, boxWidth, 17));
        QCOMPARE(box->text(), QString::fromUtf8(kCaptions[row - 1]));
        QVERIFY(!box->isChecked());
        QCOMPARE(box->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(box->font().pixelSize(), 11);
        QVERIFY(box->toolTip().isEmpty());
        QCOMPARE(box, Form1->categoryBox(player, game::kAllCategories[size_t(row - 1)]));

        auto* points = qobject_cast<QLabel*>(element(
            QStringLiteral("Pts%1%2").arg(QLatin1String(kCategoryNames[row - 1])).arg(player)));
        QVERIFY(points);
        QCOMPARE(points->geometry(), QRect(pointsLeft, top, 10, 17));
        QCOMPARE(points->text(), QStringLiteral("--"));
        QVERIFY(points->autoFillBackground());
        QCOMPARE(points->font().pixelSize(), 11);
        QVERIFY(points->toolTip().isEmpty());
        QCOMPARE(points, Form1->pointsLabel(player, game::kAllCategories[size_t(row - 1)]));
    }

    void widthFollowsText() {
        QLabel* points = Form1->ui.PtsZorvik1;
        const QRect before = points->geometry();
        const QRect boxBefore = Form1->ui.Zorvik1->geometry();
        Form1->game().confirmNames("ОЧЕНЬ ДЛИННОЕ ИМЯ", "");
        Form1->mirror();
        QCOMPARE(Form1->ui.PlayerOnesName->x(), 7);
        QVERIFY(Form1->ui.PlayerOnesName->width() > 69);
        Form1->game().confirmNames("", "");
        Form1->mirror();
        QCOMPARE(Form1->ui.PlayerOnesName->geometry(), QRect(7, 3, 69, 25));
        QCOMPARE(points->geometry(), before);
        QCOMPARE(Form1->ui.Zorvik1->geometry(), boxBefore);
    }

    // A total of up to three digits stays inside its frame.
    void totalsFitTheirFrames() {
        for (QLabel* sum : {Form1->ui.PtsSum1, Form1->ui.PtsSum2}) {
            const QFontMetrics metrics(sum->font());
            const int padding = sum->width() - metrics.horizontalAdvance(sum->text());
            const int right = sum->x() + metrics.horizontalAdvance(QStringLiteral("999")) + padding;
            QVERIFY(right < (sum == Form1->ui.PtsSum1 ? 145 : 604));
        }
    }

    void statusBar_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << "Panel1" << QRect(0, 0, 325, 19)
                           << QStringLiteral(
                                  "Старайтесь превысить счет противника по каждой категории");
        QTest::newRow("2") << "Panel2" << QRect(325, 0, 190, 19)
                           << QStringLiteral("Скорость анимации можно менять");
        QTest::newRow("3") << "Panel3" << QRect(515, 0, 97, 19) << QStringLiteral("Kelvatron");
    }
    void statusBar() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QWidget* bar = element(QStringLiteral("StatusBar1"));
        QCOMPARE(bar->geometry(), QRect(0, 355, 612, 19));
        QVERIFY(!bar->isEnabled());
        auto* panel = qobject_cast<QLabel*>(element(name));
        QVERIFY(panel);
        QCOMPARE(panel->parentWidget(), bar);
        QCOMPARE(panel->geometry(), geometry);
        QCOMPARE(panel->text(), text);
        QCOMPARE(panel->alignment(), Qt::AlignCenter);
        QCOMPARE(panel->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(panel->font().pixelSize(), 11);
        // Disabled, yet its texts are drawn in the button-text colour, not greyed.
        const QColor buttonText =
            QApplication::palette().color(QPalette::Active, QPalette::ButtonText);
        QVERIFY(buttonText !=
                QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
        QCOMPARE(panel->palette().color(QPalette::Disabled, QPalette::WindowText), buttonText);
    }

    // Only the markers, their strip, the cup and the dice carry hints.
    void hintsOnlyWhereGiven() {
        QStringList withHints;
        for (QWidget* w : Form1->findChildren<QWidget*>()) {
            if (!w->toolTip().isEmpty()) {
                withHints << w->objectName();
            }
        }
        withHints.sort();
        QCOMPARE(withHints, QStringList({"BeakerImage", "Dice1", "Dice2", "Dice3", "Dice4", "Dice5",
                                         "Ico1", "Ico2", "Ico3", "Image1"}));
    }

    void menuBar() {
        QStringList titles;
        for (QAction* a : Form1->ui.MainMenu1->actions()) {
            titles << a->menu()->objectName() + QLatin1Char('=') + a->text();
        }
        QCOMPARE(titles, QStringList({"N1=&Игра", "N10=&Опции", "N2=&Справка"}));
    }

    void menuItem_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("checked");
        // Shown ticks: "&Музыка" is ticked in the definition and unticked by the window's creation.
        const struct {
            const char* menu;
            int position;
            const char* name;
            const char* caption;
            const char* shortcut;
            bool checkable;
            bool checked;
        } items[] = {
            {"N1", 0, "N3", "&Новая", "F2", false, false},
            {"N1", 1, "netgame", "Игра по &сети…", "", false, false},
            {"N1", 2, "N4", "", "", false, false},
            {"N1", 3, "review", "&Разбор партии", "", false, false},
            {"N1", 4, "N5", "&Выход", "", false, false},
            {"N10", 0, "anim", "&Анимация", "", false, false},
            {"N10", 1, "comp", "&Компьютер", "", false, false},
            {"N10", 2, "zvuk", "&Звуки", "", true, true},
            {"N10", 3, "muson", "&Музыка", "", true, false},
            {"N10", 4, "N11", "", "", false, false},
            {"N10", 5, "N12", "Посмотреть заставку", "", false, false},
            {"anim", 0, "animnorm", "&Обычная", "", true, true},
            {"anim", 1, "animfast", "&Ускоренная", "", true, false},
            {"anim", 2, "animnone", "&Сверхбыстрая", "", true, false},
            {"comp", 0, "compnovice", "&Новичок", "", true, false},
            {"comp", 1, "compamateur", "&Любитель", "", true, false},
            {"comp", 2, "compmaster", "&Мастер", "", true, true},
            {"N2", 0, "hint", "&Подсказка", "F3", false, false},
            {"N2", 1, "N6", "&Техника игры", "", false, false},
            {"N2", 2, "N9", "Таблица &правил подсчета очков", "F1", false, false},
            {"N2", 3, "N7", "", "", false, false},
            {"N2", 4, "N8", "&О программе", "", false, false},
        };
        for (const auto& i : items) {
            QTest::addRow("%s.%d", i.menu, i.position)
                << i.menu << i.position << i.name << QString::fromUtf8(i.caption) << i.shortcut
                << i.checkable << i.checked;
        }
    }
    void menuItem() {
        QFETCH(QString, menu);
        QFETCH(int, position);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(bool, checkable);
        QFETCH(bool, checked);
        auto* m = Form1->findChild<QMenu*>(menu);
        QVERIFY(m);
        const QList<QAction*> actions = m->actions();
        QVERIFY(position < actions.size());
        QAction* a = actions[position];
        // A submenu by its menu's name.
        QCOMPARE(a->menu() != nullptr ? a->menu()->objectName() : a->objectName(), name);
        QCOMPARE(a->isSeparator(), caption.isEmpty());
        if (!caption.isEmpty()) {
            QCOMPARE(a->text(), caption);
        }
        QCOMPARE(a->shortcut(), QKeySequence(shortcut));
        QCOMPARE(a->isCheckable(), checkable);
        QCOMPARE(a->isChecked(), checked);
    }

    // The speed items and the computer's levels are plain check marks (no radio dots), and in
    // each group exactly one is ticked whatever is chosen, the ticked item included.
    void exclusiveItems_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("speed") << QStringList{"animnorm", "animfast", "animnone"}
                               << QStringList{"animnone", "animnone", "animfast", "animnorm",
                                              "animnorm"};
        QTest::newRow("level") << QStringList{"compnovice", "compamateur", "compmaster"}
                               << QStringList{"compnovice", "compnovice", "compamateur",
                                              "compmaster", "compmaster"};
    }
    void exclusiveItems() {
        QFETCH(QStringList, items);
        QFETCH(QStringList, chosen);
        MenuProbe probe;
        for (const QString& name : items) {
            QAction* item = Form1->findChild<QAction*>(name);
            probe.addAction(item);
            QStyleOptionMenuItem option;
            probe.initStyleOption(&option, item);
            QCOMPARE(option.checkType, QStyleOptionMenuItem::NonExclusive);
        }
        // What each item sets.
        const std::map<QString, std::function<bool()>> holds = {
            {"animnorm", [] { return Form1->game().animationStep() == 1; }},
            {"animfast", [] { return Form1->game().animationStep() == 10; }},
            {"animnone", [] { return Form1->game().animationStep() == 0; }},
            {"compnovice", [] { return fixture::computer().level() == game::Level::novice; }},
            {"compamateur", [] { return fixture::computer().level() == game::Level::amateur; }},
            {"compmaster", [] { return fixture::computer().level() == game::Level::master; }},
        };
        for (const QString& choice : chosen) {
            Form1->findChild<QAction*>(choice)->trigger();
            QVERIFY2(holds.at(choice)(), qPrintable(choice));
            for (const QString& name : items) {
                QCOMPARE(Form1->findChild<QAction*>(name)->isChecked(), name == choice);
            }
        }
    }

    // The named families map to installed ones that have Cyrillic letters.
    void fonts_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("installed");
        QTest::newRow("MS Sans Serif") << "MS Sans Serif" << false << "Liberation Sans";
        QTest::newRow("Comic Sans MS") << "Comic Sans MS" << true << "Andika";
        QTest::newRow("Tahoma") << "Tahoma" << false << "Tahoma";
        QTest::newRow("Times New Roman") << "Times New Roman" << false << "Liberation Serif";
        QTest::newRow("Courier New") << "Courier New" << false << "Liberation Mono";
    }
    void fonts() {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(QString, installed);
        QFont font(family);
        font.setPixelSize(15);
        font.setBold(bold);
        QCOMPARE(QFontInfo(font).family(), installed);
        const QRawFont raw = QRawFont::fromFont(font);
        for (QChar c : QStringLiteral("ЖЩЫЁжщыё")) {
            QVERIFY(raw.supportsCharacter(c));
        }
    }

    void timers() {
        QCOMPARE(Form1->Thrower.interval(), 175);
        QCOMPARE(Form1->novo.interval(), 175);
        QCOMPARE(Form1->ooTimer1.interval(), 1);
        QCOMPARE(Form1->Timer1.interval(), 1000);
        QVERIFY(!Form1->Thrower.isActive());
        QVERIFY(!Form1->novo.isActive());
        QVERIFY(!Form1->ooTimer1.isActive());
        QVERIFY(Form1->Timer1.isActive());
    }
};

int main(int argc, char** argv) {
    return fixture::run<MainWindowLayoutTest>(argc, argv);
}

#include "MainWindowLayoutTest.moc"
