#pragma once

#include "ui_SubUnit.h"

#include "Form.h"

#include <QColor>
#include <QDialog>
#include <QString>

class QKeyEvent;

// The turn announcer: names the player who moves next and holds the main window disabled until
// "OK".
class Tannouncer : public ui::Form<QDialog> {
    Q_OBJECT

public:
    explicit Tannouncer(QWidget* parent = nullptr);

    Ui::Tannouncer ui;

    // PlName gets the text and colour, sizes itself to the text, and is centred on the outer
    // width of the window.
    void prepare(const QString& name, const QColor& colour);

    void Button1Click();

signals:
    // False while the announcer is shown; true once it is gone, when the table takes the keyboard
    // back for the next turn.
    void tableEnabled(bool enabled);

protected:
    void FormShow() override;
    void FormHide() override;
    void keyPressEvent(QKeyEvent* event) override;
};

extern Tannouncer* announcer;
