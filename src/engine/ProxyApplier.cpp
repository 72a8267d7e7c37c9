/*
 * Validates the stored proxy keys before the desktop is touched, so a refused value changes
 * nothing there. The row shows the step as under way first and then gets one final outcome:
 * refused, failed or done.
 */
#include "engine/ProxyApplier.h"

#include "engine/ActivationProgress.h"
#include "engine/ProxyValues.h"
#include "lang/LangText.h"
#include "platform/PlatformError.h"

namespace quillon {

void ApplyProxy(ActivationProgress& progress, DesktopProxy* desktop, const ProfileProxy& stored)
{
    progress.ShowResult(ResultRow::Proxy, StepCode::UnderWay);
    const std::variant<ProxySettings, QString> read = ReadProfileProxy(stored);
    if (const QString* problem = std::get_if<QString>(&read)) {
        progress.ShowResult(ResultRow::Proxy, StepCode::NotAcceptable, *problem);
        return;
    }
    if (desktop == nullptr || !desktop->Available()) {
        progress.ShowResult(ResultRow::Proxy, StepCode::Failed, LangText(Text::NoDesktopProxyStore));
        return;
    }
    // Only the exception's text tells why the desktop refused, so it becomes the row's reason.
    try {
        desktop->Apply(std::get<ProxySettings>(read));
        progress.ShowResult(ResultRow::Proxy, StepCode::Done);
    } catch (const PlatformError& error) {
        progress.ShowResult(ResultRow::Proxy, StepCode::Failed, QString::fromUtf8(error.what()));
    }
}

} // namespace quillon
