#pragma once

#include <QPixmap>
#include <QString>
#include <map>

// The picture holder: the cup frames, the die faces and the throws-left markers that the main
// window swaps at run time. Loaded once; never shown.
class TGraphica {
public:
    // Needs a QGuiApplication. On a screen of device pixel ratio 2 the @2x files are used; the
    // pictures' logical sizes are the same either way.
    TGraphica();

    // A copy of "Bk1".."Bk5", "RedB", "BlueB" or "Dice1".."Dice6"; throws std::out_of_range for
    // any other name. Changing the copy never changes the holder's picture.
    QPixmap picture(const QString& name) const;

private:
    std::map<QString, QPixmap> pictures_;
};

extern TGraphica* Graphica;
