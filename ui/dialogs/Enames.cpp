#include "Enames.h"

#include "DialogKit.h"
#include "Ex2Unit.h"
#include "SubUnit.h"

#include "assets/Pictures.h"
#include "game/Game.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

Tenternames* enternames = nullptr;

Tenternames::Tenternames(game::Game& game, QWidget* parent)
    : ui::Form<QDialog>(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      game_(game) {
    ui.setupUi(this);
    ui.BitBtn1->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_play.png")));
    ui.BitBtn2->setIcon(assets::glyphIcon(QStringLiteral(":/pictures/glyph_exit.png")));
    dialogs::fitToText({ui.PlayerOnesName, ui.Label1, ui.StaticText1, ui.Label2});
    for (QLineEdit* edit : {ui.Edit1, ui.Edit2}) {
        edit->setValidator(new dialogs::CapitalsValidator(edit));
        edit->installEventFilter(this);
    }
    connect(ui.Button1, &QPushButton::clicked, this, &Tenternames::Button1Click);
    connect(ui.BitBtn1, &QPushButton::clicked, this, &Tenternames::BitBtn1Click);
    connect(ui.BitBtn2, &QPushButton::clicked, this, &Tenternames::BitBtn2Click);
    connect(ui.CheckBox1, &QCheckBox::toggled, this, &Tenternames::CheckBox1Click);
}

// A line edit selects its whole text when tabbed into; these fields keep the caret instead.
bool Tenternames::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        auto* focus = static_cast<QFocusEvent*>(event);
        const Qt::FocusReason reason = focus->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason) {
            QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(watched, &plain);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tenternames::FormShow() {
    ui.Edit1->setFocus();
    game_.namesShown();
}

void Tenternames::FormHide() {
    game_.namesHidden();
}

void Tenternames::reject() {}

// Enter in a name field lands here (the hidden default button): it only moves between the fields.
// The field is the dialog's own focus, which takes the keys even before the window system has made
// the dialog the active window; the application's focus (hasFocus) is not yet there then.
void Tenternames::Button1Click() {
    QWidget* field = focusWidget();
    if (field == ui.Edit1) {
        ui.Edit2->setFocus();
    } else if (field == ui.Edit2) {
        ui.Edit1->setFocus();
    }
}

void Tenternames::BitBtn1Click() {
    game_.confirmNames(ui.Edit1->text().toStdString(), ui.Edit2->text().toStdString());
    game_.setComputerPlays(ui.CheckBox1->isChecked());
    emit tableChanged();
    done(QDialog::Accepted);
    announcer->show();
}

void Tenternames::BitBtn2Click() {
    exiter2->exec();
}

void Tenternames::CheckBox1Click(bool checked) {
    if (checked) {
        typedName2_ = ui.Edit2->text();
        ui.Edit2->setText(QStringLiteral("КОМПЬЮТЕР"));
    } else {
        ui.Edit2->setText(typedName2_);
    }
    ui.Edit2->setEnabled(!checked);
}
