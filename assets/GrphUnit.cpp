#include "GrphUnit.h"

#include "Pictures.h"

#include <QStringList>
#include <stdexcept>

TGraphica* Graphica = nullptr;

TGraphica::TGraphica() {
    const QStringList names{
        QStringLiteral("Bk1"),   QStringLiteral("Bk2"),   QStringLiteral("Bk3"),
        QStringLiteral("Bk4"),   QStringLiteral("Bk5"),   QStringLiteral("RedB"),
        QStringLiteral("BlueB"), QStringLiteral("Dice1"), QStringLiteral("Dice2"),
        QStringLiteral("Dice3"), QStringLiteral("Dice4"), QStringLiteral("Dice5"),
        QStringLiteral("Dice6")};
    for (const QString& name : names)
        pictures_[name] =
            assets::load(QStringLiteral(":/pictures/") + name + QStringLiteral(".png"));
}

QPixmap TGraphica::picture(const QString& name) const {
    const auto it = pictures_.find(name);
    if (it == pictures_.end())
        throw std::out_of_range("no picture named " + name.toStdString());
    // A deep copy, so that even painting on it through a raw pointer leaves ours alone.
    QPixmap copy = it->second.copy();
    copy.setDevicePixelRatio(it->second.devicePixelRatio());
    return copy;
}
