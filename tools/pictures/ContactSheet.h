#pragma once

#include <QImage>
#include <QString>

// One picture of everything generated into a folder, enlarged on grey, for looking it over.
namespace contactSheet {

QImage render(const QString& folder);

} // namespace contactSheet
