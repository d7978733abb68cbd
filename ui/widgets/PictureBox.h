#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QMouseEvent;
class QPaintEvent;

// A picture drawn from the top-left corner. Unlike QLabel it is never greyed when disabled (a
// disabled cup looks as it does when enabled); it only stops taking clicks.
class PictureBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
    Q_PROPERTY(QString source READ source WRITE setSource)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)

public:
    explicit PictureBox(QWidget* parent = nullptr);

    QPixmap pixmap() const { return pixmap_; }
    // Setting the picture it already shows does nothing, so callers may set it on every tick.
    void setPixmap(const QPixmap& pixmap);
    // A picture of the resources by its path: on a high-density screen its @2x file, so that a
    // picture named in a window's definition is as sharp as those set at run time.
    QString source() const { return source_; }
    void setSource(const QString& path);
    // Take the size of each picture assigned.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    // Leave out the pixels of the colour of the picture's bottom-left pixel.
    bool transparent() const { return transparent_; }
    void setTransparent(bool on);
    // Scale the picture to the element's size instead of drawing it at its own size.
    bool stretch() const { return stretch_; }
    void setStretch(bool on);

    QSize sizeHint() const override;
    // What a mouse click does: clicked() while the picture is shown and enabled.
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void prepare();

    QString source_;
    QPixmap pixmap_;
    QPixmap shown_; // pixmap_ with the key colour masked out when transparent
    bool autoSize_ = false;
    bool transparent_ = false;
    bool stretch_ = false;
    bool pressed_ = false;
};
