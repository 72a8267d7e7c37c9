#include "ui/widgets/CompiledPicture.h"

#include <QImageReader>

// The pictures are compiled into the static UI library, whose resource initialiser the linker
// would drop unless something names it.
static bool InitialiseResources()
{
    Q_INIT_RESOURCE(quillon);
    return true;
}

namespace quillon {

QPixmap CompiledPng(const QString& resourcePath)
{
    [[maybe_unused]] static const bool resources = InitialiseResources();
    QImageReader reader(resourcePath, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace quillon
