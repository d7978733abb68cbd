#pragma once

#include <QWidget>

#include <array>

class QString;

namespace reader {

// The dynamic property that keeps a widget out of the accessibility tree, for the elements the
// windows need yet nobody uses (a dialog's hidden default button).
inline constexpr char kHiddenFromReaders[] = "hiddenFromReaders";

// The dynamic property of the window whose check boxes are score boxes: their accessible actions
// click them as the mouse does, so that they tick a category or do nothing, never just check the
// box. Set it before the boxes are made: Qt makes a widget's interface as soon as its caption is
// set.
inline constexpr char kScoreSheet[] = "scoreSheet";

// Installs the accessible interfaces of the notifications below, of the score boxes and of the
// dialogs that hold elements hidden from readers. Call it before the windows are created: Qt keeps
// the first interface it makes for an object.
void installAccessibleInterfaces();

// One message for a screen reader: an empty notification in the window's accessibility tree,
// shown with the message as its name. Readers speak a notification when it is shown.
class NoticeElement : public QWidget {
    Q_OBJECT

public:
    explicit NoticeElement(QWidget* parent);
};

// Tells a screen reader what happened where no focus moves, through a ring of notification
// elements that take the messages in turn: a reader that is behind asks for the name of an
// element that still holds the message it showed with.
class Notice : public QObject {
    Q_OBJECT

public:
    explicit Notice(QWidget* parent);
    void say(const QString& text);

private:
    std::array<NoticeElement*, 8> elements_{};
    std::size_t shown_ = 0;
};

} // namespace reader
