/*
 * Picks the text keys, icon and colour role shown on a page whose feature is absent. forLocation
 * resolves a location to a page kind and hands both to forPage. That tests the kinds first, then
 * the path, and otherwise falls back to the module's title with a pending text.
 */
#include "module_placeholders.h"

#include "shell/app_frame_layout.h"
#include "ui_kit/theme/app_colors.h"

namespace vesk {

ModulePlaceholder ModulePlaceholders::forPage(RoutePage::Kind kind, const QString &location)
{
    const auto announced = [](const char *title, const char *description, const char *icon,
                              ColorRole::Role role) {
        return ModulePlaceholder{true, QString::fromLatin1(title), QString::fromLatin1(description),
                                 QString::fromLatin1(icon), int(role)};
    };
    if (kind == RoutePage::CloudPlaceholderPage)
        return announced("modules.cloud.title", "modules.cloud.description",
                         "assets/icons/modules/cloud_bold.svg", ColorRole::Warning);
    // Whatever project the calendar belongs to.
    if (kind == RoutePage::ProjectCalendarPlaceholderPage)
        return announced("modules.tasks.title", "modules.tasks.description",
                         "assets/icons/modules/clipboard_check_bold.svg", ColorRole::Success);
    if (RouteTable::pathOf(location) == QLatin1String("/search"))
        return announced("sidebar.search", "projects.search_placeholder",
                         "assets/icons/common/document_text_bold.svg", ColorRole::Info);
    return ModulePlaceholder{false, AppFrameLayout::moduleTitleKey(location),
                             QStringLiteral("common.pending_view"), QString(),
                             int(ColorRole::Neutral)};
}

ModulePlaceholder ModulePlaceholders::forLocation(const QString &location)
{
    const std::optional<RouteMatch> match = RouteTable::match(location);
    // A location with no route still gets an answer: None is neither of the kinds tested in
    // forPage, so "/search" is found by its path and others get the pending text.
    return forPage(match ? match->pageKind : RoutePage::None, location);
}

} // namespace vesk
