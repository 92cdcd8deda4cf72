/*
 * Copies the page's view choices with selected fields replaced, and converts the enums to and from
 * their stored names. Reading back falls to recent or grid for unknown text, so a damaged setting
 * still gives a usable state.
 */
#include "projects_state.h"

namespace vesk {

ProjectsState ProjectsState::copyWith(const Changes &changes) const
{
    ProjectsState copy = *this;
    // An unset field keeps the old value, while a set but empty text replaces it: that is how a
    // search is cleared.
    if (changes.searchText)
        copy.searchText = *changes.searchText;
    if (changes.filter)
        copy.filter = *changes.filter;
    if (changes.sort)
        copy.sort = *changes.sort;
    if (changes.viewMode)
        copy.viewMode = *changes.viewMode;
    if (changes.isBusy)
        copy.isBusy = *changes.isBusy;
    return copy;
}

QString ProjectsState::nameOf(ProjectsFilter filter)
{
    switch (filter) {
    case ProjectsFilter::pinned:
        return QStringLiteral("pinned");
    case ProjectsFilter::archived:
        return QStringLiteral("archived");
    case ProjectsFilter::all:
        // Leaves the switch for the shared return, which also covers a value outside the enum.
        break;
    }
    return QStringLiteral("all");
}

QString ProjectsState::nameOf(ProjectsSort sort)
{
    switch (sort) {
    case ProjectsSort::name:
        return QStringLiteral("name");
    case ProjectsSort::progress:
        return QStringLiteral("progress");
    case ProjectsSort::members:
        return QStringLiteral("members");
    case ProjectsSort::recent:
        break;
    }
    return QStringLiteral("recent");
}

QString ProjectsState::nameOf(ProjectsViewMode mode)
{
    return mode == ProjectsViewMode::list ? QStringLiteral("list") : QStringLiteral("grid");
}

ProjectsSort ProjectsState::sortFrom(const std::optional<QString> &stored)
{
    // Compares with nameOf, so writing and reading can't drift apart. "Name" or no value matches
    // nothing and gives recent, as does "recent" itself.
    for (ProjectsSort sort : {ProjectsSort::name, ProjectsSort::progress, ProjectsSort::members})
        if (stored == nameOf(sort))
            return sort;
    return ProjectsSort::recent;
}

ProjectsViewMode ProjectsState::viewModeFrom(const std::optional<QString> &stored)
{
    // This literal has to stay equal to the one nameOf writes for list.
    return stored == QLatin1String("list") ? ProjectsViewMode::list : ProjectsViewMode::grid;
}

} // namespace vesk
