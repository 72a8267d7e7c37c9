#include "platform/privileged/DesktopAuthorizedPlatform.h"

namespace quillon {

DesktopAuthorizedPlatform::DesktopAuthorizedPlatform(std::unique_ptr<Platform> direct,
                                                     std::shared_ptr<const ApplyChannel> helper)
    : direct_(std::move(direct)),
      helper_(helper),
      // One request per activation where the channel takes it whole.
      gathered_(helper->TakesWholeActivation()
                    ? std::make_shared<GatheredRequest>(helper, direct_->identity())
                    : nullptr),
      adapters_(direct_->adapters(), helper, gathered_),
      identity_(direct_->identity(), helper, gathered_),
      accounts_(direct_->accounts())
{
}

} // namespace quillon
