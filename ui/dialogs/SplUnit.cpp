#include "SplUnit.h"

#include "MainUnit.h"
#include "Placement.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    ui.setupUi(this);
    setFixedSize(ui.Image1->size());
    connect(ui.Image1, &PictureBox::clicked, this, &TForm2::Image1Click);
    Timer1.setInterval(3000);
    connect(&Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    // Counted from the creation of the window, not from its showing.
    Timer1.start();
}

void TForm2::setVisible(bool visible) {
    if (visible) {
        ui::centreOnScreen(*this);
    }
    QDialog::setVisible(visible);
}

void TForm2::Image1Click() {
    closeSplash();
}

void TForm2::Timer1Timer() {
    closeSplash();
}

void TForm2::closeSplash() {
    if (Form1->game().startupSplash()) {
        Timer1.stop();
        Form1->ooTimer1.start();
        Form1->game().setStartupSplash(false);
    }
    done(QDialog::Rejected);
}
