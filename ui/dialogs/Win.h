#pragma once

#include "ui_Win.h"

#include "audio/SoundPlayer.h"

#include <QDialog>

// "Победа !!!": the end of a game, with another game or leaving the program on offer.
class TWinner : public QDialog {
    Q_OBJECT

public:
    // Opens the fanfare; throws audio::Error when it cannot be opened.
    explicit TWinner(QWidget* parent = nullptr);

    audio::SoundPlayer& fanfarePlayer() { return musplayer; }

    void done(int result) override;
    // Left only through its two buttons: Escape and the window manager's close do nothing.
    void reject() override;
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void BitBtn1Click();
    void BitBtn2Click();

    audio::SoundPlayer musplayer;
    Ui::TWinner ui;
};

extern TWinner* Winner;
