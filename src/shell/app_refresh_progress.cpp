/*
 * Counts running work through Hold objects, which add one when made and take it back when
 * destroyed, so an early return or an exception also releases the mark.
 */
#include "app_refresh_progress.h"

namespace vesk {

AppRefreshProgress::Hold::Hold(AppRefreshProgress &progress) : progress_(&progress)
{
    progress.add(1);
}

AppRefreshProgress::Hold::~Hold()
{
    if (progress_)
        progress_->add(-1);
}

void AppRefreshProgress::add(int delta)
{
    const bool before = inProgress();
    running_ += delta;
    // Signals just the crossing of zero: 1 to 2 is silent, 1 to 0 emits.
    if (inProgress() != before)
        Q_EMIT inProgressChanged();
}

const Provider<AppRefreshProgress> appRefreshProgressProvider{
    QStringLiteral("appRefreshInProgressProvider"),
    [](ProviderContainer &) { return std::make_shared<AppRefreshProgress>(); }};

} // namespace vesk
