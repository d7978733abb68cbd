#pragma once

namespace ui {

// Maps the font families that the windows name onto installed families with Cyrillic letters.
// Needs the application object.
void installFonts();

} // namespace ui
