#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

namespace quillon {

// The adapter chosen in the list has no snapshot, or one of its addresses is not dotted.
class SnapshotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message the commands that read an adapter's current values show for such an error.
QString AdapterErrorMessage(const std::exception& error);

} // namespace quillon
