#pragma once

#include "ui_SubUnit.h"

#include <QColor>
#include <QDialog>
#include <QString>

class QHideEvent;
class QKeyEvent;
class QShowEvent;

// The turn announcer: names the player who moves next and holds the main window disabled until
// "OK".
class Tannouncer : public QDialog {
    Q_OBJECT

public:
    explicit Tannouncer(QWidget* parent = nullptr);

    Ui::Tannouncer ui;

    // PlName gets the text and colour, sizes itself to the text, and is centred on the outer
    // width of the window.
    void prepare(const QString& name, const QColor& colour);

    void Button1Click();
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

extern Tannouncer* announcer;
