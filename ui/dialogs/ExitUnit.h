#pragma once

#include "Confirmation.h"
#include "ui_ExitUnit.h"

// "Выход из программы", asked when the main window is to be closed.
class Texiter1 : public Confirmation {
    Q_OBJECT

public:
    explicit Texiter1(QWidget* parent = nullptr);

    void done(int result) override;

protected:
    void FormShow() override;

private:
    void FormClose();
    void BitBtn1Click() override;
    void yesClick() override;

    Ui::Texiter1 ui;
};

extern Texiter1* exiter1;
