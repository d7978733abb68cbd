#include "FittedText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVariant>

namespace ui {

namespace {

constexpr const char* kPadding = "designPadding";

} // namespace

void rememberPadding(QLabel* label) {
    label->ensurePolished();
    const int advance = label->fontMetrics().horizontalAdvance(label->text());
    label->setProperty(kPadding, label->width() - advance);
}

void setFittedText(QLabel* label, const QString& text) {
    if (label->text() == text) {
        return;
    }
    label->setText(text);
    const int width =
        label->fontMetrics().horizontalAdvance(text) + label->property(kPadding).toInt();
    label->resize(width, label->height());
}

} // namespace ui
