#include "ui/dialogs/AdditionalAddress.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#endif

namespace quillon {

bool IsInetAddress(const QString& text)
{
    // The parser reads a C string: an embedded zero would hide whatever follows it.
    if (text.contains(QChar(0)))
        return false;
    return inet_addr(text.toUtf8().constData()) != INADDR_NONE;
}

} // namespace quillon
