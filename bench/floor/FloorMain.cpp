#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

// Shows the picture named on the command line (or a black one) in a borderless 516 by 345 window.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QImage image;
    if (argc > 1) {
        image.load(QString::fromLocal8Bit(argv[1]));
    }
    if (image.isNull()) {
        image = QImage(516, 345, QImage::Format_RGB32);
        image.fill(Qt::black);
    }
    QLabel label;
    label.setWindowFlags(Qt::FramelessWindowHint);
    label.setPixmap(QPixmap::fromImage(image));
    label.setFixedSize(516, 345);
    label.show();
    return app.exec();
}
