#pragma once

#include <QPixmap>
#include <initializer_list>

class QLabel;
class QWidget;

// Small pieces shared by the dialogs of this folder.
namespace dialogs {

// Puts the window's client area in the middle of the screen it is on.
void centreOnScreen(QWidget& window);

// A die face drawn afresh from the game's generator, for a confirmation's Dice6.
QPixmap randomFace();

// Static texts that take the width of their text, their top-left corner fixed.
void fitToText(std::initializer_list<QLabel*> labels);

} // namespace dialogs
