#pragma once

class QLabel;
class QString;

// Captions and text boxes grow to the right with their texts, keeping the padding they have in
// the window's definition.
namespace ui {

// Call once, with the label's text from the definition, before the first setFittedText.
void rememberPadding(QLabel* label);
// Sets the text and resizes the label to it; a text that is already shown changes nothing.
void setFittedText(QLabel* label, const QString& text);

} // namespace ui
