// The dialogs as their definitions give them: every element's place, size, text and font, the
// windows' captions, client sizes and frames, the glyphs on the buttons and the tab order.

#include "DialogFixture.h"

#include "Enames.h"
#include "Ex2Unit.h"
#include "ExitUnit.h"
#include "ScrTbl.h"
#include "Win.h"
#include "abun.h"
#include "renewer.h"
#include "ruofga.h"

#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <map>
#include <vector>

namespace {

QWidget* window(const QString& name) {
    const std::map<QString, QWidget*> windows = {
        {"enternames", enternames}, {"Winner", Winner},       {"exiter1", exiter1},
        {"exiter2", exiter2},       {"exiter3", exiter3},     {"rulezzz", rulezzz},
        {"scoretable", scoretable}, {"aboutbox1", aboutbox1},
    };
    return windows.at(name);
}

constexpr int kAuto = -1; // a size taken from the text

struct Element {
    const char* window;
    const char* name;
    const char* kind;
    QRect geometry;
    QString text;
};

const std::vector<Element>& elements() {
    static const std::vector<Element> rows = {
        {"enternames", "Bevel1", "Bevel", {0, 0, 424, 184}, {}},
        {"enternames", "PlayerOnesName", "QLabel", {16, 22, kAuto, kAuto}, "ИГРОК 1"},
        {"enternames", "Label1", "QLabel", {89, 24, kAuto, kAuto}, ", ВВЕДИТЕ ВАШЕ ИМЯ"},
        {"enternames", "Edit1", "QLineEdit", {299, 24, 109, 21}, {}},
        {"enternames", "StaticText1", "QLabel", {16, 62, kAuto, kAuto}, "ИГРОК 2"},
        {"enternames", "Label2", "QLabel", {89, 64, kAuto, kAuto}, ", ВВЕДИТЕ ВАШЕ ИМЯ"},
        {"enternames", "Edit2", "QLineEdit", {299, 64, 109, 21}, {}},
        {"enternames", "BitBtn2", "QPushButton", {114, 136, 89, 25}, "Выход"},
        {"enternames", "BitBtn1", "QPushButton", {218, 136, 89, 25}, "Играть !"},
        {"enternames", "Button1", "QPushButton", {24, 96, 75, 25}, "Button1"},
        {"enternames", "Panel1", "QFrame", {8, 88, 105, 41}, {}},

        {"Winner", "Bevel1", "Bevel", {0, 0, 531, 332}, {}},
        {"Winner", "Image1", "PictureBox", {24, 24, 161, 217}, {}},
        {"Winner", "WinnersName", "QLabel", {240, 46, kAuto, kAuto}, {}},
        {"Winner", "pob", "QLabel", {240, 96, kAuto, kAuto}, {}},
        {"Winner", "StaticText3", "QLabel", {240, 128, kAuto, kAuto}, "ПРИМИТЕ ПОЗДРАВЛЕНИЯ"},
        {"Winner",
         "StaticText4",
         "QLabel",
         {240, 160, kAuto, kAuto},
         "ОТ ЦЕНТРАЛЬНОГО ПРОЦЕССОРА,"},
        {"Winner", "StaticText5", "QLabel", {240, 192, kAuto, kAuto}, "ОПЕРАТИВНОЙ ПАМЯТИ"},
        {"Winner", "StaticText6", "QLabel", {240, 224, kAuto, kAuto}, "И ЖЕСТКОГО ДИСКА !!!"},
        {"Winner", "BitBtn1", "QPushButton", {172, 280, 83, 25}, "&Еще раз"},
        {"Winner", "BitBtn2", "QPushButton", {276, 280, 83, 25}, "&Выход"},

        {"exiter3", "Bevel1", "Bevel", {0, 0, 309, 124}, {}},
        {"exiter3", "Label1", "QLabel", {89, 30, kAuto, kAuto}, "Прервать текущую игру ?"},
        {"exiter3", "Dice6", "PictureBox", {247, 13, 44, 44}, {}},
        {"exiter3", "BitBtn1", "QPushButton", {69, 70, 75, 25}, "&Нет"},
        {"exiter3", "yes", "QPushButton", {165, 70, 75, 25}, "&Да"},

        {"exiter1", "Bevel1", "Bevel", {0, 0, 309, 124}, {}},
        {"exiter1", "Label1", "QLabel", {68, 30, kAuto, kAuto}, "Вы действительно хотите выйти ?"},
        {"exiter1", "Dice6", "PictureBox", {15, 13, 44, 44}, {}},
        {"exiter1", "BitBtn1", "QPushButton", {69, 70, 75, 25}, "&Нет"},
        {"exiter1", "yes", "QPushButton", {165, 70, 75, 25}, "&Да"},

        {"exiter2", "Bevel1", "Bevel", {0, 0, 309, 124}, {}},
        {"exiter2", "Label1", "QLabel", {68, 30, kAuto, kAuto}, "Вы действительно хотите выйти ?"},
        {"exiter2", "Dice6", "PictureBox", {15, 13, 44, 44}, {}},
        {"exiter2", "BitBtn1", "QPushButton", {69, 70, 75, 25}, "&Нет"},
        {"exiter2", "yes", "QPushButton", {165, 70, 75, 25}, "&Да"},

        {"rulezzz", "Memo1", "QTextEdit", {0, 0, 417, 353}, {}},
        {"scoretable", "table1", "QTableWidget", {0, 0, 609, 330}, {}},

        {"aboutbox1", "Bevel2", "Bevel", {4, 8, 225, 257}, {}},
        {"aboutbox1", "Bevel1", "Bevel", {236, 8, 377, 257}, {}},
        {"aboutbox1", "Bevel3", "Bevel", {4, 284, 609, 73}, {}},
        {"aboutbox1",
         "Label1",
         "QLabel",
         {248, 216, kAuto, kAuto},
         "в справке. Играйте на здоровье !"},
        {"aboutbox1", "ProgramIcon", "PictureBox", {552, 298, 44, 44}, {}},
        {"aboutbox1", "Image2", "PictureBox", {24, 298, 44, 44}, {}},
        {"aboutbox1", "Image1", "PictureBox", {41, 24, 150, 199}, {}},
        {"aboutbox1", "StaticText1", "QLabel", {319, 72, kAuto, kAuto}, "Приветствует Вас !"},
        {"aboutbox1", "StaticText2", "QLabel", {248, 120, kAuto, kAuto}, {}},
        {"aboutbox1", "StaticText3", "QLabel", {248, 144, kAuto, kAuto}, {}},
        {"aboutbox1", "StaticText4", "QLabel", {248, 168, kAuto, kAuto}, {}},
        {"aboutbox1", "StaticText5", "QLabel", {248, 192, kAuto, kAuto}, {}},
        {"aboutbox1", "Button1", "QPushButton", {279, 308, 59, 25}, "Играть !"},
        {"aboutbox1", "StaticText7", "QLabel", {366, 27, kAuto, kAuto}, "ИГРА \"ЗОРВИКИ\""},
        {"aboutbox1", "StaticText8", "QLabel", {396, 240, kAuto, kAuto}, {}},
    };
    return rows;
}

QString textOf(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        return label->text();
    }
    if (auto* pushButton = qobject_cast<QAbstractButton*>(w)) {
        return pushButton->text();
    }
    return {};
}

// Frame kinds: what the title bar offers and how the window stands among the others.
enum Frame : int {
    DialogNoButtons = 0, // a dialog frame with a title and no title-bar buttons
    ToolNoButtons,       // a tool-window frame with a title and no title-bar buttons
    ToolCloseOnly,       // a tool-window frame with only a close box
    MinimiseAndClose,    // system menu, minimise and close boxes, no maximise box
};

} // namespace

class DialogLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fixture::createTable(); }
    void cleanupTestCase() { destroyWindows(); }

    void elementsAreWhereTheDefinitionPutsThem_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        for (const Element& e : elements()) {
            QTest::addRow("%s.%s", e.window, e.name)
                << QString::fromLatin1(e.window) << QString::fromLatin1(e.name)
                << QString::fromLatin1(e.kind) << e.geometry << e.text;
        }
    }
    void elementsAreWhereTheDefinitionPutsThem() {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QWidget* w = fixture::element(::window(window), name.toLatin1().constData());
        QCOMPARE(w->metaObject()->className(), kind);
        QCOMPARE(w->pos(), geometry.topLeft());
        if (geometry.width() != kAuto) {
            QCOMPARE(w->size(), geometry.size());
        } else {
            // A static text takes the size of its text, so none of it is cut off.
            QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(name));
        }
        if (!text.isEmpty()) {
            QCOMPARE(textOf(w), text);
        }
    }

    void windowsHaveTheirCaptionSizeAndFrame_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("frame");
        QTest::addColumn<bool>("onTop");
        QTest::newRow("enternames")
            << "enternames"
            << "Ввод имен игроков" << QSize(424, 184) << int(ToolNoButtons) << false;
        QTest::newRow("Winner") << "Winner"
                                << "Победа !!!" << QSize(531, 332) << int(DialogNoButtons) << false;
        QTest::newRow("exiter3") << "exiter3"
                                 << "Рестарт" << QSize(309, 124) << int(DialogNoButtons) << true;
        QTest::newRow("exiter1") << "exiter1"
                                 << "Выход из программы" << QSize(309, 124) << int(DialogNoButtons)
                                 << true;
        QTest::newRow("exiter2") << "exiter2"
                                 << "Выход из программы" << QSize(309, 124) << int(DialogNoButtons)
                                 << true;
        QTest::newRow("rulezzz") << "rulezzz"
                                 << "Справка: техника игры" << QSize(417, 353)
                                 << int(MinimiseAndClose) << false;
        QTest::newRow("scoretable") << "scoretable"
                                    << "Справка: правила подсчета очков" << QSize(609, 330)
                                    << int(MinimiseAndClose) << false;
        QTest::newRow("aboutbox1")
            << "aboutbox1"
            << "О программе" << QSize(618, 360) << int(ToolCloseOnly) << true;
    }
    void windowsHaveTheirCaptionSizeAndFrame() {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QSize, client);
        QFETCH(int, frame);
        QFETCH(bool, onTop);
        QWidget* w = ::window(window);
        QCOMPARE(w->objectName(), window);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->size(), client);
        QCOMPARE(w->minimumSize(), client);
        QCOMPARE(w->maximumSize(), client);
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QCOMPARE(flags.testFlag(Qt::WindowStaysOnTopHint), onTop);
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        const Qt::WindowType type = w->windowType();
        switch (frame) {
        case DialogNoButtons:
            QCOMPARE(type, Qt::Dialog);
            QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
            break;
        case ToolNoButtons:
            QCOMPARE(type, Qt::Tool);
            QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
            break;
        case ToolCloseOnly:
            QCOMPARE(type, Qt::Tool);
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            break;
        case MinimiseAndClose:
            QCOMPARE(type, Qt::Window);
            QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
            QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            break;
        }
    }

    // Fonts given in pixels: the height of the characters, as the definitions state it.
    void textsHaveTheirFontsAndColours_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("colour");
        const QColor red(255, 0, 0);
        const QColor blue(0, 0, 255);
        const QColor navy(0, 0, 128);
        const QColor any; // the default text colour
        QTest::newRow("player 1") << "enternames"
                                  << "PlayerOnesName"
                                  << "Comic Sans MS" << 15 << true << red;
        QTest::newRow("player 2") << "enternames"
                                  << "StaticText1"
                                  << "Comic Sans MS" << 15 << true << blue;
        QTest::newRow("first row") << "enternames"
                                   << "Label1"
                                   << "Courier New" << 19 << false << any;
        QTest::newRow("second row") << "enternames"
                                    << "Label2"
                                    << "Courier New" << 19 << false << any;
        QTest::newRow("winner") << "Winner"
                                << "WinnersName"
                                << "Comic Sans MS" << 21 << true << any;
        for (const char* line :
             {"pob", "StaticText3", "StaticText4", "StaticText5", "StaticText6"}) {
            QTest::addRow("Winner.%s", line)
                << "Winner" << line << "Times New Roman" << 16 << false << any;
        }
        QTest::newRow("greeting") << "aboutbox1"
                                  << "StaticText1"
                                  << "Comic Sans MS" << 21 << false << blue;
        QTest::newRow("heading") << "aboutbox1"
                                 << "StaticText7"
                                 << "Comic Sans MS" << 16 << false << navy;
    }
    void textsHaveTheirFontsAndColours() {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QFETCH(QColor, colour);
        auto* label = fixture::element<QLabel>(::window(window), name.toLatin1().constData());
        label->ensurePolished();
        QCOMPARE(label->font().family(), family);
        QCOMPARE(label->font().pixelSize(), pixels);
        QCOMPARE(label->font().bold(), bold);
        if (colour.isValid()) {
            QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        }
    }

    // Each glyph button shows the enabled cell of its glyph, and a different, greyed one when
    // disabled; the restart confirmation's buttons have none.
    void buttonsCarryTheirGlyphs_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("cell");
        QTest::newRow("names: play") << "enternames"
                                     << "BitBtn1" << 16;
        QTest::newRow("names: exit") << "enternames"
                                     << "BitBtn2" << 16;
        QTest::newRow("winner: again") << "Winner"
                                       << "BitBtn1" << 18;
        QTest::newRow("winner: exit") << "Winner"
                                      << "BitBtn2" << 18;
        QTest::newRow("exiter1: no") << "exiter1"
                                     << "BitBtn1" << 18;
        QTest::newRow("exiter1: yes") << "exiter1"
                                      << "yes" << 18;
        QTest::newRow("exiter2: no") << "exiter2"
                                     << "BitBtn1" << 18;
        QTest::newRow("exiter2: yes") << "exiter2"
                                      << "yes" << 18;
        QTest::newRow("exiter3: no") << "exiter3"
                                     << "BitBtn1" << 0;
        QTest::newRow("exiter3: yes") << "exiter3"
                                      << "yes" << 0;
    }
    void buttonsCarryTheirGlyphs() {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(int, cell);
        auto* b = fixture::element<QPushButton>(::window(window), name.toLatin1().constData());
        if (cell == 0) {
            QVERIFY(b->icon().isNull());
            return;
        }
        QCOMPARE(b->iconSize(), QSize(cell, cell));
        const QSize size(cell, cell);
        const QImage normal = b->icon().pixmap(size, QIcon::Normal).toImage();
        const QImage disabled = b->icon().pixmap(size, QIcon::Disabled).toImage();
        QVERIFY(!normal.isNull());
        QVERIFY(!disabled.isNull());
        QVERIFY(normal != disabled);
    }

    void tabOrderRunsThroughTheFieldsThenTheButtons_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("enternames")
            << "enternames" << QStringList{"Edit1", "Edit2", "CheckBox1", "BitBtn1", "BitBtn2"};
        QTest::newRow("Winner") << "Winner" << QStringList{"BitBtn1", "BitBtn2"};
        for (const char* w : {"exiter1", "exiter2", "exiter3"}) {
            QTest::addRow("%s", w) << w << QStringList{"BitBtn1", "yes"};
        }
    }
    void tabOrderRunsThroughTheFieldsThenTheButtons() {
        QFETCH(QString, window);
        QFETCH(QStringList, order);
        QWidget* w = ::window(window);
        QWidget* first = fixture::element(w, order.first().toLatin1().constData());
        QStringList seen;
        QWidget* at = first;
        do {
            if (at->focusPolicy() & Qt::TabFocus && at->isEnabled()) {
                seen << at->objectName();
            }
            at = at->nextInFocusChain();
        } while (at != first && seen.size() <= order.size());
        QCOMPARE(seen, order);
    }
};

int main(int argc, char** argv) {
    return fixture::run<DialogLayoutTest>(argc, argv);
}

#include "DialogLayoutTest.moc"
