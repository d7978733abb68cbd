#include "ChanceChart.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

const QColor ChanceChart::kRed(255, 0, 0);
const QColor ChanceChart::kBlue(0, 0, 255);

namespace {

constexpr int kLeft = 40;   // room for "100 %"
constexpr int kBottom = 16; // room for the turn numbers
constexpr int kMargin = 6;
constexpr double kMarkerRadius = 5.0;

QColor leaderColour(double chance) {
    if (chance > 0.5) {
        return ChanceChart::kRed;
    }
    if (chance < 0.5) {
        return ChanceChart::kBlue;
    }
    return Qt::darkGray;
}

} // namespace

ChanceChart::ChanceChart(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void ChanceChart::setChances(std::vector<double> chances) {
    chances_ = std::move(chances);
    update();
}

void ChanceChart::setMarkers(std::vector<Marker> markers) {
    markers_ = std::move(markers);
    current_ = -1;
    update();
}

void ChanceChart::setCurrentMarker(int marker) {
    current_ = marker >= 0 && marker < static_cast<int>(markers_.size()) ? marker : -1;
    update();
}

QRectF ChanceChart::plot() const {
    return QRectF(kLeft, kMargin, width() - kLeft - kMargin, height() - kMargin - kBottom);
}

QPointF ChanceChart::pointAt(int i) const {
    const QRectF r = plot();
    const int steps = std::max(1, static_cast<int>(chances_.size()) - 1);
    const double chance = chances_.at(static_cast<std::size_t>(i));
    return {r.left() + r.width() * i / steps, r.bottom() - r.height() * chance};
}

QPointF ChanceChart::markerAt(int m) const {
    const int turn = markers_.at(static_cast<std::size_t>(m)).turn;
    return (pointAt(turn - 1) + pointAt(turn)) / 2;
}

double ChanceChart::chanceAtY(double y) const {
    const QRectF r = plot();
    return (r.bottom() - y) / r.height();
}

void ChanceChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = plot();
    const QColor grid(200, 200, 200);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    for (int percent = 0; percent <= 100; percent += 25) {
        const double y = r.bottom() - r.height() * percent / 100.0;
        painter.setPen(QPen(percent == 50 ? Qt::darkGray : grid, 1,
                            percent == 50 ? Qt::DashLine : Qt::SolidLine));
        painter.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        painter.setPen(palette().color(QPalette::WindowText));
        const QString label = QStringLiteral("%1 %").arg(percent);
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, kLeft - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    const int steps = static_cast<int>(chances_.size()) - 1;
    for (int i = 0; i <= steps; ++i) {
        const double x = r.left() + r.width() * i / std::max(1, steps);
        painter.setPen(QPen(grid, 1));
        painter.drawLine(QPointF(x, r.bottom()), QPointF(x, r.bottom() + 3));
        // Turn numbers every other turn, and the end.
        if (i % 2 == 0 || i == steps) {
            painter.setPen(palette().color(QPalette::WindowText));
            const QString label =
                i == steps && steps > 0 ? QStringLiteral("конец") : QString::number(i + 1);
            const int w = metrics.horizontalAdvance(label);
            double left = std::clamp(x - w / 2.0, 0.0, width() - w - 1.0);
            painter.drawText(QPointF(left, height() - 3), label);
        }
    }

    // The line, split where it crosses one half so that each piece has one leader.
    for (int i = 0; i < steps; ++i) {
        const QPointF a = pointAt(i);
        const QPointF b = pointAt(i + 1);
        const double ca = chances_[static_cast<std::size_t>(i)];
        const double cb = chances_[static_cast<std::size_t>(i + 1)];
        std::vector<std::pair<QPointF, QPointF>> pieces;
        if ((ca - 0.5) * (cb - 0.5) < 0) {
            const QPointF cross = a + (b - a) * ((0.5 - ca) / (cb - ca));
            pieces = {{a, cross}, {cross, b}};
        } else {
            pieces = {{a, b}};
        }
        for (const auto& [from, to] : pieces) {
            const double mid = chanceAtY((from.y() + to.y()) / 2);
            painter.setPen(QPen(leaderColour(mid), 2));
            painter.drawLine(from, to);
        }
    }
    for (int i = 0; i <= steps; ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(leaderColour(chances_[static_cast<std::size_t>(i)]));
        painter.drawEllipse(pointAt(i), 2.0, 2.0);
    }

    for (int m = 0; m < static_cast<int>(markers_.size()); ++m) {
        const QPointF at = markerAt(m);
        painter.setPen(QPen(Qt::black, m == current_ ? 2 : 1));
        painter.setBrush(markers_[static_cast<std::size_t>(m)].colour);
        const double radius = m == current_ ? kMarkerRadius + 1.5 : kMarkerRadius;
        painter.drawEllipse(at, radius, radius);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

int ChanceChart::markerNear(const QPointF& at) const {
    for (int m = 0; m < static_cast<int>(markers_.size()); ++m) {
        const QPointF d = markerAt(m) - at;
        if (std::hypot(d.x(), d.y()) <= kMarkerRadius + 3) {
            return m;
        }
    }
    return -1;
}

void ChanceChart::choose(int marker) {
    setCurrentMarker(marker);
    if (current_ >= 0) {
        emit markerChosen(current_);
    }
}

void ChanceChart::mouseMoveEvent(QMouseEvent* event) {
    const int m = markerNear(event->position());
    if (m >= 0) {
        QToolTip::showText(event->globalPosition().toPoint(),
                           markers_[static_cast<std::size_t>(m)].text, this);
    } else {
        QToolTip::hideText();
    }
    QWidget::mouseMoveEvent(event);
}

void ChanceChart::mousePressEvent(QMouseEvent* event) {
    const int m = markerNear(event->position());
    if (m >= 0) {
        choose(m);
        QToolTip::showText(event->globalPosition().toPoint(),
                           markers_[static_cast<std::size_t>(m)].text, this);
    }
    QWidget::mousePressEvent(event);
}

void ChanceChart::keyPressEvent(QKeyEvent* event) {
    const int count = static_cast<int>(markers_.size());
    if (count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        choose(current_ < 0 ? 0 : std::min(current_ + 1, count - 1));
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        choose(current_ < 0 ? count - 1 : std::max(current_ - 1, 0));
        break;
    case Qt::Key_Home:
        choose(0);
        break;
    case Qt::Key_End:
        choose(count - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ChanceChart::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ChanceChart::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
