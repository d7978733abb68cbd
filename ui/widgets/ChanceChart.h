#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

// Player 1's chance of winning, turn by turn, as a line coloured by who leads (red above one
// half, blue below), with markers on chosen turns. A hover shows a marker's text; a click, or
// the arrow keys with the focus here, choose it.
class ChanceChart : public QWidget {
    Q_OBJECT

public:
    struct Marker {
        int turn = 0; // 1 up to the number of points less one: on the line between the turn's
                      // start and its end
        QString text;
        QColor colour;
    };

    explicit ChanceChart(QWidget* parent = nullptr);

    // The chance (0..1) at the start of each turn, then at the end.
    void setChances(std::vector<double> chances);
    const std::vector<double>& chances() const { return chances_; }
    void setMarkers(std::vector<Marker> markers);
    const std::vector<Marker>& markers() const { return markers_; }
    int currentMarker() const { return current_; }
    void setCurrentMarker(int marker);

    // Where point i of the line, and marker m, are drawn.
    QPointF pointAt(int i) const;
    QPointF markerAt(int m) const;
    // The chance at pixel row y, by the drawing's own scale.
    double chanceAtY(double y) const;

    static const QColor kRed;
    static const QColor kBlue;

signals:
    void markerChosen(int marker);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRectF plot() const;
    int markerNear(const QPointF& at) const;
    void choose(int marker);

    std::vector<double> chances_;
    std::vector<Marker> markers_;
    int current_ = -1;
};
