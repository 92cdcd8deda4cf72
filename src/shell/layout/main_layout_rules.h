#pragma once

#include <QString>

#include <optional>

namespace vesk {

// What the main layout makes of the router's location and the shell state: which chrome a
// narrow window leaves out, the module segment the page header shows, and how the selected
// project follows the location.
namespace MainLayoutRules {

// Narrow windows: chat and conversation pages take the whole height, so no bottom bar.
bool hideNavBar(const QString &location);
// Narrow windows: the profile pages draw their own header.
bool hideHeader(const QString &location);

// The module segment of a location for the page header: inside a project the segment after
// its identifier, else the first segment (a query stays attached), else "ai".
QString moduleSegmentOf(const QString &location);

// A project's module page: a project is selected or the location is inside one, and the
// location is a conversation, tasks or chat page.
bool isProjectModulePage(bool projectSelected, const QString &location);

// While the user has no workspace the whole page is the invitations screen.
bool showsNoWorkspaceScreen(bool isLoading, bool hasUser, int workspaceCount);

// The project identifier at the start of a "/projects/<id>" location, decoded; none elsewhere.
std::optional<QString> projectIdOf(const QString &location);

enum class ProjectSync
{
    Keep,
    Select,
    Clear
};
// How the selected project follows a new location: a project location selects its project;
// any other location clears the selection, except conversation pages, which keep it.
ProjectSync projectSync(const QString &location, const std::optional<QString> &selectedProjectId);

} // namespace MainLayoutRules

} // namespace vesk
