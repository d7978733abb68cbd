/*
 * Fills a read-only grid with the scoring rules and paints it so that it does not look disabled.
 * FormShow copies the fixed texts into the table's items, and CellDelegate later draws each cell
 * from its item's display text. The two agree that row 0 is the heading: its texts come first in
 * kTexts, and the delegate paints that row as a header.
 */
#include "ScrTbl.h"

#include "DialogKit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableWidgetItem>
#include <array>

Tscoretable* scoretable = nullptr;

namespace {

// One heading row and twelve categories. These bound the loops in FormShow but do not size the
// grid, so the form itself must have at least 13 rows and 3 columns.
constexpr int kRows = 13;
constexpr int kColumns = 3;
constexpr int kTextInset = 2;

using Row = std::array<const char*, kColumns>;
constexpr std::array<Row, kRows> kTexts = {{
    {"Название", "Комбинация", "Количество очков"},
    {"Зорвик", "5 одинаковых чисел", "50"},
    {"Большой стрейт", "1,2,3,4,5 или 2,3,4,5,6", "30"},
    {"Малый стрейт", "1,2,3,4 или 2,3,4,5 или 3,4,5,6", "25"},
    {"Фулл хаус", "Чередование, например 3,5,3,5,3", "Сумма очков на всех костях"},
    {"4 равных", "4 одинаковых числа и любое пятое", "Сумма очков на всех костях"},
    {"Выбор", "Произвольная комбинация", "Сумма очков на всех костях"},
    {"Шестерки", "Желательна хотя бы 1 шестерка", "Число шестерок, умноженное на 6"},
    {"Пятерки", "Желательна хотя бы 1 пятерка", "Число пятерок, умноженное на 5"},
    {"Четверки", "Желательна хотя бы 1 четверка", "Число четверок, умноженное на 4"},
    {"Тройки", "Желательна хотя бы 1 тройка", "Число троек, умноженное на 3"},
    {"Двойки", "Желательна хотя бы 1 двойка", "Число двоек, умноженное на 2"},
    {"Единицы", "Желательна хотя бы 1 единица", "Число единиц"},
}};

// The grid is disabled only so that it takes no input: its cells are drawn as if enabled, the
// heading row like a header, every text 2 pixels in from the cell's left and top edges.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base paint is not called, so no selection or focus mark is drawn. Without a widget there
    // is no style to ask, and the heading gets the plain background of the other rows.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QWidget* view = option.widget;
        QStyle* style = view != nullptr ? view->style() : nullptr;
        QPalette palette = option.palette;
        palette.setCurrentColorGroup(QPalette::Active);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (index.row() == 0 && style != nullptr) {
            QStyleOptionHeader header;
            // initFrom copies the state, rectangle and palette of the disabled view, so the cell's
            // own values must be set after it.
            header.initFrom(view);
            header.state = QStyle::State_Enabled | QStyle::State_Raised;
            header.rect = option.rect;
            header.palette = palette;
            style->drawControl(QStyle::CE_HeaderSection, &header, painter, view);
        } else {
            painter->fillRect(option.rect, palette.brush(QPalette::Active, QPalette::Base));
        }
        // The painter is shared by the cells of the view, so its font and pen are put back
        // afterwards.
        painter->save();
        painter->setFont(option.font);
        painter->setPen(palette.color(QPalette::Active,
                                      index.row() == 0 ? QPalette::ButtonText : QPalette::Text));
        // Only the left and top edges move: a cell 100 by 20 leaves 98 by 18 for the text.
        painter->drawText(option.rect.adjusted(kTextInset, kTextInset, 0, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        painter->restore();
    }
};

} // namespace

Tscoretable::Tscoretable(QWidget* parent)
    : ui::Form<QWidget>(parent, ui::kMinimiseAndClose, ui::Centring::FirstShowing) {
    ui.setupUi(this);
    // A view does not take ownership of its delegate; having the table as parent is what deletes
    // it.
    ui.table1->setItemDelegate(new CellDelegate(ui.table1));
}

void Tscoretable::FormShow() {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const QString text = QString::fromUtf8(kTexts[row][column]);
            QTableWidgetItem* cell = ui.table1->item(row, column);
            // The first showing creates the items and later ones find them in place, so only the
            // text is set again.
            if (cell == nullptr) {
                ui.table1->setItem(row, column, new QTableWidgetItem(text));
            } else {
                cell->setText(text);
            }
        }
    }
}
