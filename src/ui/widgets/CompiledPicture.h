#pragma once

#include <QPixmap>
#include <QString>

namespace quillon {

// A PNG picture compiled into the program, read by the built-in PNG reader: a picture whose
// format is not named makes Qt load and ask every image format plugin first.
QPixmap CompiledPng(const QString& resourcePath);

} // namespace quillon
