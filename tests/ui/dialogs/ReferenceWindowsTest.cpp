// The rules window, the scoring table and the about box: their texts, what the user cannot do to
// them, and where they come back when shown again.

#include "DialogFixture.h"

#include "PictureBox.h"
#include "ScrTbl.h"
#include "abun.h"
#include "ruofga.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

namespace {

// The lookup runs afresh on each call because the windows live for one test only: cleanup()
// destroys them and init() builds new ones, so a pointer kept from an earlier test would dangle.
QTextEdit* memo() {
    return fixture::element<QTextEdit>(rulezzz, "Memo1");
}
QTableWidget* grid() {
    return fixture::element<QTableWidget>(scoretable, "table1");
}

const QString kDashes(134, QLatin1Char('-'));

} // namespace

class ReferenceWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row as well as every plain test, so each row starts with windows that
    // have not been shown yet. referenceWindowsKeepTheirPlace() depends on that for its first
    // showing.
    void init() { fixture::createTable(); }
    void cleanup() { destroyWindows(); }

    // Line numbers count from 1. Only a sample of the 25 lines is pinned, empty ones and trailing
    // blanks included, because the comparison is exact.
    void rulesTextLineByLine_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "";
        QTest::newRow("2") << 2 << kDashes;
        QTest::newRow("3") << 3 << "ЗОРВИКИ";
        QTest::newRow("4") << 4 << kDashes;
        QTest::newRow("6") << 6 << "АЗАРТНАЯ ИГРА";
        QTest::newRow("9") << 9 << "ТЕХНИКА ИГРЫ";
        QTest::newRow("11") << 11 << kDashes;
        QTest::newRow("13") << 13 << "";
        QTest::newRow("14") << 14
                            << "Цель игры - набрать больше очков, чем наберет противник. Каждому "
                               "игроку";
        QTest::newRow("18 keeps its trailing blank")
            << 18 << "технике не отличается от второго. Цель последовательных выбрасываний - ";
        QTest::newRow("22 with its quotes")
            << 22 << "очков (другой пункт меню \"Справка\"). Но помните ! Каждая комбинация дает";
        QTest::newRow("25") << 25
                            << "только Вы установите флажок против имени Вашей комбинации. Удачи !";
    }
    void rulesTextLineByLine() {
        QFETCH(int, line);
        QFETCH(QString, text);
        const QStringList lines = memo()->toPlainText().split('\n');
        // 25 lines, each ended by a line break.
        QCOMPARE(lines.size(), 26);
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines.at(line - 1), text);
    }

    void rulesAreCentredReadOnlyAndWithoutScrollBars() {
        QTextEdit* m = memo();
        for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next()) {
            // The mask drops the vertical alignment bits, so only the horizontal part has to
            // match. The loop visits every paragraph, the empty ones too.
            QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        }
        QVERIFY(m->isReadOnly());
        QCOMPARE(m->lineWrapMode(), QTextEdit::WidgetWidth);
        QCOMPARE(m->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(m->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Both colours are read from the memo's own palette, so the test asks for the tooltip
        // background under whatever colour scheme is active instead of a fixed RGB value.
        QCOMPARE(m->palette().color(QPalette::Base), m->palette().color(QPalette::ToolTipBase));

        rulezzz->show();
        const QString before = m->toPlainText();
        m->setFocus();
        // Three letters are set against two deleting keys, so in a box that accepted them the
        // edits could not cancel out and leave the text unchanged.
        fixture::type(m, "абв");
        QTest::keyClick(m, Qt::Key_Delete);
        QTest::keyClick(m, Qt::Key_Backspace);
        QCOMPARE(m->toPlainText(), before);
    }

    // All of the text is readable in the box: each dash line stays one display line, and a
    // screenshot shows the last line ("Удачи !") drawn whole with only background below it.
    void rulesFitTheirBox() {
        QTextEdit* m = memo();
        rulezzz->show();
        // Line counts and the screenshot mean something only once the window is on screen and its
        // contents are laid out at their final size.
        QVERIFY(QTest::qWaitForWindowExposed(rulezzz));
        const QTextDocument* doc = m->document();
        for (int line : {2, 4, 11}) {
            QCOMPARE(doc->findBlockByNumber(line - 1).layout()->lineCount(), 1);
        }
        const QTextBlock last = doc->findBlockByNumber(24);
        QVERIFY(last.text().endsWith(QStringLiteral("Удачи !")));
        QCOMPARE(last.layout()->lineCount(), 1);
        // The layout reports the block in document coordinates. Adding the viewport's origin turns
        // them into the window's coordinates, which the screenshot also uses. No scroll offset is
        // added, so this holds only while the memo stands at its top.
        const QRect lastLine =
            doc->documentLayout()->blockBoundingRect(last).toAlignedRect().translated(
                m->viewport()->mapTo(rulezzz, QPoint(0, 0)));
        const QRect inside(m->viewport()->mapTo(rulezzz, QPoint(0, 0)), m->viewport()->size());
        QVERIFY2(inside.contains(lastLine), "the last line reaches beyond the box");

        // RGB32 makes every pixel opaque, so a pixel can be compared directly with the opaque
        // palette colour.
        const QImage shot = rulezzz->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb paper = m->palette().color(QPalette::Base).rgb();
        // True when any pixel of row y, between the memo's left and right inner edges, differs
        // from the background. The window outside the viewport is left out, since its own colours
        // would count as ink.
        auto inked = [&](int y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (shot.pixel(x, y) != paper) {
                    return true;
                }
            }
            return false;
        };
        bool lastLineInked = false;
        for (int y = lastLine.top(); y <= lastLine.bottom(); ++y) {
            lastLineInked = lastLineInked || inked(y);
        }
        QVERIFY2(lastLineInked, "the last line is not drawn");
        // QRect::bottom() is the last row inside the rectangle, so the scan starts one below it: a
        // line with top 400 and height 20 ends at 419 and the scan begins at 420.
        for (int y = lastLine.bottom() + 1; y <= inside.bottom(); ++y) {
            QVERIFY2(!inked(y),
                     qPrintable(QStringLiteral("ink below the last line, at y %1").arg(y)));
        }
    }

    // The heading is row 0 of the table itself, not a header view, so twelve combinations and the
    // heading make thirteen rows.
    void scoringTableHasItsThirteenRows_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("heading") << 0 << QStringList{"Название", "Комбинация", "Количество очков"};
        QTest::newRow("Зорвик") << 1 << QStringList{"Зорвик", "5 одинаковых чисел", "50"};
        QTest::newRow("Малый стрейт")
            << 3 << QStringList{"Малый стрейт", "1,2,3,4 или 2,3,4,5 или 3,4,5,6", "25"};
        QTest::newRow("Фулл хаус") << 4
                                   << QStringList{"Фулл хаус", "Чередование, например 3,5,3,5,3",
                                                  "Сумма очков на всех костях"};
        QTest::newRow("Единицы") << 12
                                 << QStringList{"Единицы", "Желательна хотя бы 1 единица",
                                                "Число единиц"};
    }
    void scoringTableHasItsThirteenRows() {
        QFETCH(int, row);
        QFETCH(QStringList, cells);
        // Filled on every showing, the same each time.
        for (int showing = 0; showing < 2; ++showing) {
            // The second showing catches a fill that appends instead of replacing, which would
            // give 26 rows.
            scoretable->show();
            QTableWidget* t = grid();
            QCOMPARE(t->rowCount(), 13);
            QCOMPARE(t->columnCount(), 3);
            for (int column = 0; column < 3; ++column) {
                // A cell that was never filled has a null item, so this check must come before the
                // text is read.
                QVERIFY(t->item(row, column) != nullptr);
                QCOMPARE(t->item(row, column)->text(), cells.at(column));
            }
            scoretable->hide();
        }
    }

    // Every cell is 200 by 24 pixels inside one-pixel grid lines, and the whole grid fits the
    // client area with no scroll bar; the grid takes no focus, no clicks and no selection.
    void scoringTableFitsAndTakesNoInput() {
        scoretable->show();
        QTableWidget* t = grid();
        for (int column = 0; column < 3; ++column) {
            // Qt counts the grid line as part of the section size, hence the extra pixel. The
            // whole grid comes to 3 × 201 = 603 by 13 × 25 = 325 pixels.
            QCOMPARE(t->columnWidth(column), 200 + 1);
        }
        for (int row = 0; row < 13; ++row) {
            QCOMPARE(t->rowHeight(row), 24 + 1);
        }
        QVERIFY(t->showGrid());
        QVERIFY(!t->horizontalHeader()->isVisible());
        QVERIFY(!t->verticalHeader()->isVisible());
        // A hidden header still keeps the section sizes, so its length is the full extent of the
        // grid.
        QVERIFY(t->horizontalHeader()->length() <= t->viewport()->width());
        QVERIFY(t->verticalHeader()->length() <= t->viewport()->height());
        QVERIFY(!t->verticalScrollBar()->isVisible());
        QVERIFY(!t->horizontalScrollBar()->isVisible());
        QVERIFY(!t->isEnabled());
        QCOMPARE(t->focusPolicy(), Qt::NoFocus);

        // visualRect() answers in viewport coordinates, so the clicks go to the viewport and not
        // to the table. The double click also tries to open a cell editor.
        const QRect cell = t->visualRect(t->model()->index(5, 1));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(t->selectedItems().isEmpty());
        QCOMPARE(t->item(5, 1)->text(), QString("4 одинаковых числа и любое пятое"));
    }

    // Centred on the first showing; afterwards back where they were when hidden.
    void referenceWindowsKeepTheirPlace_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("rulezzz") << "rulezzz";
        QTest::newRow("scoretable") << "scoretable";
    }
    void referenceWindowsKeepTheirPlace() {
        QFETCH(QString, name);
        // The two windows have different pointer types, and the conditional needs one of them cast
        // to the common base before the other converts by itself.
        QWidget* w = name == "rulezzz" ? static_cast<QWidget*>(rulezzz) : scoretable;
        w->show();
        // The distance below is the sum of both offsets: 3 across and 5 down passes, 4 and 5 does
        // not.
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Within the width of the window frame.
        QVERIFY((w->geometry().center() - centre).manhattanLength() <= 8);
        // move() and pos() both refer to the corner of the frame, so the position can be compared
        // exactly. A window centred again on its second showing would not come back here.
        w->move(40, 50);
        w->hide();
        w->show();
        QCOMPARE(w->pos(), QPoint(40, 50));
    }

    void aboutBoxTexts() {
        auto text = [](const char* name) {
            return fixture::element<QLabel>(aboutbox1, name)->text();
        };
        QVERIFY(text("StaticText2")
                    .startsWith(QStringLiteral(
                        "Пираты нередко играют в кости. Как ?  А черт его знает !")));
        QVERIFY(text("StaticText5").endsWith(QStringLiteral("Игра для двух игроков. Правила -")));
        QCOMPARE(text("Label1"), QStringLiteral("в справке. Играйте на здоровье !"));
        QVERIFY(!text("StaticText3").isEmpty());
        QVERIFY(!text("StaticText4").isEmpty());
        QVERIFY(text("StaticText8").contains(QStringLiteral("Зорвики")));
    }

    // The six-pip face, drawn opaque: its blue square shows.
    void aboutBoxDiceShowTheirBlueSquare() {
        for (const char* name : {"Image2", "ProgramIcon"}) {
            auto* die = fixture::element<PictureBox>(aboutbox1, name);
            QVERIFY(!die->transparent());
            const QImage shown = fixture::image(die->pixmap());
            QCOMPARE(shown, fixture::image(Form1->faceBitmap(6)));
            // The bottom-left pixel lies in the blue square, so it would lose its colour if that
            // part were left undrawn.
            QCOMPARE(shown.pixelColor(0, shown.height() - 1), QColor(0, 0, 255));
        }
    }

    // Enter closes the box (its default button is "Играть !"); Escape does not.
    void aboutBoxClosesByItsButtonOnly() {
        // The results are carried out of the callback and checked after exec() returns, since a
        // failing QVERIFY inside it would leave only the callback and the box would stay open.
        bool openAfterEscape = false;
        bool focused = false;
        fixture::onModal(aboutbox1, [&](QWidget*) {
            // On the X server the box has a focus widget only once the window manager activated it.
            focused = QTest::qWaitFor([] { return aboutbox1->focusWidget() != nullptr; });
            // Without a focus widget there is nothing to send keys to. Closing the box here lets
            // exec() return, so the test fails on the focus check instead of hanging.
            if (!focused) {
                aboutbox1->done(0);
                return;
            }
            // A plain QDialog rejects itself on Escape, so this fails if the box falls back to the
            // default handling.
            QTest::keyClick(aboutbox1->focusWidget(), Qt::Key_Escape);
            openAfterEscape = aboutbox1->isVisible();
            QTest::keyClick(aboutbox1->focusWidget(), Qt::Key_Return);
        });
        aboutbox1->exec();
        QVERIFY(focused);
        QVERIFY(openAfterEscape);
        QVERIFY(!aboutbox1->isVisible());
    }
};

int main(int argc, char** argv) {
    return fixture::run<ReferenceWindowsTest>(argc, argv);
}

#include "ReferenceWindowsTest.moc"
