/*
 * Names release statuses for the log and builds the next release state from the current one.
 * copyWith() starts from a full copy and overwrites only the changes that hold a value, so a
 * caller names just what differs.
 */
#include "desktop/release/app_release_state.h"

namespace vesk {

QString appReleaseStatusText(AppReleaseStatus status)
{
    const char *name = "initial";
    switch (status) {
    case AppReleaseStatus::initial:
        break;
    case AppReleaseStatus::checking:
        name = "checking";
        break;
    case AppReleaseStatus::upToDate:
        name = "upToDate";
        break;
    case AppReleaseStatus::updateAvailable:
        name = "updateAvailable";
        break;
    case AppReleaseStatus::forceUpdate:
        name = "forceUpdate";
        break;
    case AppReleaseStatus::maintenance:
        name = "maintenance";
        break;
    case AppReleaseStatus::error:
        name = "error";
        break;
    }
    return QStringLiteral("AppReleaseStatus.") + QLatin1String(name);
}

AppReleaseState AppReleaseState::copyWith(const Changes &c) const
{
    AppReleaseState copy = *this;
    if (c.status)
        copy.status = *c.status;
    if (c.isChecking)
        copy.isChecking = *c.isChecking;
    if (c.checkResult)
        copy.checkResult = *c.checkResult;
    if (c.isStartupApproved)
        copy.isStartupApproved = *c.isStartupApproved;
    if (c.updatePopupShown)
        copy.updatePopupShown = *c.updatePopupShown;
    // An empty optional means "keep", so emptying the message needs a flag of its own. The flag
    // wins: with clearMessage set, a message given in the same call is ignored.
    if (c.clearMessage)
        copy.message.reset();
    else if (c.message)
        copy.message = *c.message;
    return copy;
}

} // namespace vesk
