#pragma once

#include <stdexcept>
#include <string>

namespace quillon {

// A failure of an operating-system service that the caller must see (the service cannot be
// reached, a store cannot be written). Result codes travel as return values instead.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace quillon
