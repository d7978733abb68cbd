#include "ruofga.h"

#include <QPalette>
#include <QTextBlockFormat>
#include <QTextCursor>

Trulezzz* rulezzz = nullptr;

Trulezzz::Trulezzz(QWidget* parent)
    : ui::Form<QWidget>(parent, ui::kMinimiseAndClose, ui::Centring::FirstShowing) {
    ui.setupUi(this);
    QPalette palette = ui.Memo1->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    ui.Memo1->setPalette(palette);
    // Every line is centred on its own.
    QTextCursor all(ui.Memo1->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
}
