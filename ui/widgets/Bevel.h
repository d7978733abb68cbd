#pragma once

#include <QWidget>

class QPaintEvent;

// A decorative rectangle of light and dark lines in the button-shadow and button-highlight colours.
class Bevel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Lines lines READ lines WRITE setLines)

public:
    enum Lines {
        SunkenOutline, // shadow top and left, highlight bottom and right
        EtchedGroove,  // a shadow rectangle with a highlight one offset by one pixel
        RaisedRidge,   // a highlight rectangle with a shadow one offset by one pixel
    };
    Q_ENUM(Lines)

    explicit Bevel(QWidget* parent = nullptr);

    Lines lines() const { return lines_; }
    void setLines(Lines lines);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Lines lines_ = SunkenOutline;
};
