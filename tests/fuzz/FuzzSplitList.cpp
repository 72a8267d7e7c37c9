// Arbitrary text through SplitList and back through JoinList.
#include "settings/Lists.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QChar separator : {QLatin1Char('|'), QLatin1Char(':')}) {
        const QStringList entries = quillon::SplitList(text, separator);
        for (const QString& entry : entries) {
            if (entry.contains(separator))
                std::abort();
        }
        // Joining gives the text back, with a separator added when it did not end with one.
        const QString expected =
            text.isEmpty() || text.endsWith(separator) ? text : text + separator;
        if (quillon::JoinList(entries, separator) != expected)
            std::abort();
    }
    return 0;
}
