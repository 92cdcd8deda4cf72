#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace vesk {

// What the redirect reads from the rest of the app at the moment of a navigation. Each is a
// seam the composition root fills from the shell state and the local cache; an empty one
// stands for "nothing known" (no current workspace, no project).
struct NavigationGuards
{
    // True when the current workspace exists and may not use mail (its mail plan is inactive
    // or its permissions forbid mail). Without a current workspace mail is let through.
    std::function<bool()> isMailBlocked;
    // "/board" without a project: selects a project and the board module and answers where
    // to go ("/projects/<id>/board"), or "/projects" (after a warning toast) when the
    // workspace has no project.
    std::function<QString()> boardTarget;
};

// Where the user may go. Runs before every navigation, on the location as asked for; an
// answer is a new location that is itself redirected again.
class NavigationRedirect
{
public:
    // path: the location's path without its query; location: path and query.
    static std::optional<QString> topLevel(const QString &path, const QString &location,
                                           bool signedIn, const NavigationGuards &guards);

    // For a location that matches no route: the module location that most likely opens what
    // it names, "/ai" when nothing fits.
    static QString unmatchedTarget(const QString &location);
};

} // namespace vesk
