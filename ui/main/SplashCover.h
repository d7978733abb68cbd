#pragma once

#include "SplUnit.h" // the splash's definition, Ui::TForm2

#include <QDialog>
#include <QPointer>

class QEvent;

// The splash's picture, put on the screen as soon as the sound files are known to be good, while
// the windows are being built behind it. The splash window takes its place when it first paints;
// a click on the picture before that is the splash's click.
class SplashCover : public QDialog {
    Q_OBJECT

public:
    // Made hidden: the picture is read here.
    SplashCover();

    // Shows the picture and returns once it is on the screen (or after a short wait for it).
    void showPicture();
    ~SplashCover() override;

    // From now on the first painting or hiding of `splash` removes the cover.
    void handOverTo(TForm2& splash);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takenOver();

    Ui::TForm2 ui_;
    QPointer<TForm2> splash_;
    bool clicked_ = false;
};
