#include "SplashCover.h"

#include "PictureBox.h"
#include "Placement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace {

// A window manager that holds the picture back must not hold the start-up back with it.
constexpr int kExposeWaitMs = 300;

} // namespace

SplashCover::SplashCover() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    // The splash's own definition, so that the cover looks exactly as the splash will.
    ui_.setupUi(this);
    setFixedSize(ui_.Image1->size());
    connect(ui_.Image1, &PictureBox::clicked, this, [this] { clicked_ = true; });
    ui::centreOnScreen(*this);
}

void SplashCover::showPicture() {
    show();
    QTimer wake;
    wake.start(kExposeWaitMs);
    QElapsedTimer waited;
    waited.start();
    while (!windowHandle()->isExposed() && waited.elapsed() < kExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Paints and sends the picture before the windows keep this thread busy.
    QCoreApplication::processEvents();
}

SplashCover::~SplashCover() {
    if (splash_ != nullptr) {
        splash_->removeEventFilter(this);
    }
}

void SplashCover::handOverTo(TForm2& splash) {
    splash_ = &splash;
    splash.installEventFilter(this);
}

bool SplashCover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == splash_ && (event->type() == QEvent::Paint || event->type() == QEvent::Hide)) {
        splash_->removeEventFilter(this);
        // After the splash's picture is out, so that nothing shows through between the two.
        QTimer::singleShot(0, this, &SplashCover::takenOver);
    }
    return QDialog::eventFilter(watched, event);
}

void SplashCover::takenOver() {
    hide();
    if (clicked_ && splash_ != nullptr && splash_->isVisible()) {
        clicked_ = false;
        splash_->Image1Click();
    }
}
