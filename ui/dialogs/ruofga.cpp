#include "ruofga.h"

#include "DialogKit.h"

#include <QPalette>
#include <QTextBlockFormat>
#include <QTextCursor>

Trulezzz* rulezzz = nullptr;

Trulezzz::Trulezzz(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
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

// Centred the first time; afterwards it comes back where it was hidden.
void Trulezzz::setVisible(bool visible) {
    if (visible && !placed) {
        dialogs::centreOnScreen(*this);
        placed = true;
    }
    QWidget::setVisible(visible);
}
