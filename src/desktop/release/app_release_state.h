#pragma once

#include "desktop/release/release_records.h"

#include <QString>

#include <optional>

namespace vesk {

enum class AppReleaseStatus
{
    initial,
    checking,
    upToDate,
    updateAvailable,
    forceUpdate,
    maintenance,
    error
};

// "AppReleaseStatus.<member>", the form the log lines use.
QString appReleaseStatusText(AppReleaseStatus status);

// What the release check has found, replaced as a whole.
struct AppReleaseState
{
    AppReleaseStatus status = AppReleaseStatus::initial;
    // A check the user waits for is running.
    bool isChecking = false;
    std::optional<ReleaseCheckResponse> checkResult;
    // The start-up check let the program in (approved, soft-failed or offline).
    bool isStartupApproved = false;
    // The update dialog was opened by itself once in this process.
    bool updatePopupShown = false;
    // The translated failure of a manual check.
    std::optional<QString> message;

    struct Changes
    {
        std::optional<AppReleaseStatus> status{};
        std::optional<bool> isChecking{};
        std::optional<ReleaseCheckResponse> checkResult{};
        std::optional<bool> isStartupApproved{};
        std::optional<bool> updatePopupShown{};
        std::optional<QString> message{};
        bool clearMessage = false;
    };
    AppReleaseState copyWith(const Changes &changes) const;
};

} // namespace vesk
