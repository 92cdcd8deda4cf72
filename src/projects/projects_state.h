#pragma once

#include <QString>

#include <optional>

namespace vesk {

enum class ProjectsFilter
{
    all,
    pinned,
    archived
};

enum class ProjectsSort
{
    recent,
    name,
    progress,
    members
};

enum class ProjectsViewMode
{
    grid,
    list
};

// The projects page's own view choices. Immutable: every change is a copy.
struct ProjectsState
{
    QString searchText{};
    ProjectsFilter filter = ProjectsFilter::all;
    ProjectsSort sort = ProjectsSort::recent;
    ProjectsViewMode viewMode = ProjectsViewMode::grid;
    bool isBusy = false;

    struct Changes
    {
        std::optional<QString> searchText{};
        std::optional<ProjectsFilter> filter{};
        std::optional<ProjectsSort> sort{};
        std::optional<ProjectsViewMode> viewMode{};
        std::optional<bool> isBusy{};
    };
    ProjectsState copyWith(const Changes &changes) const;

    // The names stored in the settings file and written to the log.
    static QString nameOf(ProjectsFilter filter);
    static QString nameOf(ProjectsSort sort);
    static QString nameOf(ProjectsViewMode mode);
    // Exact names only (case matters); anything else, or none, gives recent and grid.
    static ProjectsSort sortFrom(const std::optional<QString> &stored);
    static ProjectsViewMode viewModeFrom(const std::optional<QString> &stored);

    friend bool operator==(const ProjectsState &, const ProjectsState &) = default;
};

} // namespace vesk
