#pragma once

#include <QImage>

// The about box's portrait: a drawn, stylised face of an imaginary developer.
namespace portrait {

QImage picture(int scale);

} // namespace portrait
