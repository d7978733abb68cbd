#pragma once

class QWidget;

namespace ui {

// Puts a window that is about to be shown in the middle of its screen, frame included where the
// platform tells the frame before the window is mapped.
void centreOnScreen(QWidget& window);

} // namespace ui
