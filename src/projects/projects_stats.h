#pragma once

#include "project_model.h"

#include <QList>

namespace vesk {

// The figures of the projects page's statistics card, the header's filter bar and the profile
// page, derived from the shell's project list. An archived project (any status but "active")
// counts only as archived: its pin, conversations, files and progress are left out.
struct ProjectsStats
{
    qint64 archivedCount = 0;
    // Mean progress of the active projects; 0 without any.
    double averageProgress = 0;
    qint64 pinnedCount = 0;
    qint64 conversationCount = 0;
    qint64 activeCount = 0;
    qint64 fileCount = 0;
    qint64 workflowCount = 0;

    static ProjectsStats of(const QList<ProjectModel> &projects);

    friend bool operator==(const ProjectsStats &, const ProjectsStats &) = default;
};

} // namespace vesk
