#include "NetBoxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

const QString kTitle = QStringLiteral("Игра по сети");

} // namespace

NetBoxes::NetBoxes(QWidget& parent) : parent_(parent) {}

NetBoxes::~NetBoxes() {
    closeQuestion();
    closePause();
}

void NetBoxes::ask(const QString& text, std::function<void(bool yes)> answered) {
    closeQuestion();
    auto* box = new QMessageBox(QMessageBox::Question, kTitle, text + QStringLiteral(" Согласны?"),
                                QMessageBox::Yes | QMessageBox::No, &parent_);
    box->button(QMessageBox::Yes)->setText(QStringLiteral("&Да"));
    box->button(QMessageBox::No)->setText(QStringLiteral("&Нет"));
    box->setEscapeButton(QMessageBox::No);
    box->setWindowModality(Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [box, answered = std::move(answered)] {
        answered(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    question_ = box;
    box->show();
}

void NetBoxes::closeQuestion() {
    dismiss(question_);
}

void NetBoxes::showPause(const QString& text, std::function<void()> end) {
    closePause();
    auto* box =
        new QMessageBox(QMessageBox::Warning, kTitle, text, QMessageBox::NoButton, &parent_);
    QPushButton* wait = box->addButton(QStringLiteral("&Ждать"), QMessageBox::AcceptRole);
    QPushButton* ending =
        box->addButton(QStringLiteral("&Закончить"), QMessageBox::DestructiveRole);
    box->setDefaultButton(wait);
    box->setEscapeButton(wait);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(ending, &QPushButton::clicked, this, std::move(end));
    pause_ = box;
    box->show();
}

void NetBoxes::closePause() {
    dismiss(pause_);
}

void NetBoxes::showEnd(const QString& text, QWidget& parent) {
    auto* box = new QMessageBox(QMessageBox::Information, kTitle, text, QMessageBox::Ok, &parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

void NetBoxes::dismiss(QMessageBox* box) {
    if (box != nullptr) {
        box->disconnect(this);
        box->close();
    }
}
