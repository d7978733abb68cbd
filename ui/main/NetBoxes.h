#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QMessageBox;
class QString;
class QWidget;

// The message boxes of one network game over the table: the other side's question and the pause.
// Each shows one at a time; what still shows when the game is left closes without its answer.
class NetBoxes : public QObject {
    Q_OBJECT

public:
    explicit NetBoxes(QWidget& parent);
    ~NetBoxes() override;

    // "ТЕКСТ Согласны?" with "&Да" and "&Нет", modal; `answered` hears the choice.
    void ask(const QString& text, std::function<void(bool yes)> answered);
    void closeQuestion();
    // The connection is lost: "&Ждать" and "&Закончить", not modal, so that the table shows the
    // game as it stands and the menu works. `end` hears "&Закончить".
    void showPause(const QString& text, std::function<void()> end);
    void closePause();

    // Why the game ended, with "OK"; it outlives the game.
    static void showEnd(const QString& text, QWidget& parent);

private:
    void dismiss(QMessageBox* box);

    QWidget& parent_;
    QPointer<QMessageBox> question_;
    QPointer<QMessageBox> pause_;
};
