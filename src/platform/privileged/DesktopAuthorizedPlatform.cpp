#include "platform/privileged/DesktopAuthorizedPlatform.h"

namespace quillon {

DesktopAuthorizedPlatform::DesktopAuthorizedPlatform(std::unique_ptr<Platform> direct,
                                                     std::shared_ptr<const ApplyChannel> helper)
    : direct_(std::move(direct)),
      helper_(helper),
      adapters_(direct_->adapters(), helper),
      identity_(direct_->identity(), helper),
      accounts_(direct_->accounts())
{
}

} // namespace quillon
