#pragma once

#include <QDialog>

class PictureBox;
class QLabel;
class QPushButton;

// What the yes/no questions share: always on top without a close box, centred when shown, a die
// face drawn afresh and the focus on "&Нет" at every showing, and Escape or a close request from
// the window manager answering "&Нет".
class Confirmation : public QDialog {
    Q_OBJECT

public:
    void reject() override;
    void setVisible(bool visible) override;

protected:
    explicit Confirmation(QWidget* parent);
    // The dialog's own controls, once its form is set up.
    void bind(QPushButton* no, QPushButton* yes, PictureBox* dice, QLabel* question);

    void showEvent(QShowEvent* event) override;
    virtual void FormShow();
    virtual void BitBtn1Click() = 0;
    virtual void yesClick() = 0;

private:
    QPushButton* no_ = nullptr;
    PictureBox* dice_ = nullptr;
};
