/*
 * Sums the project list in one pass, with archived projects leaving the loop early. Active
 * projects with progress 20 and 60 average 40, whatever an archived one holds.
 */
#include "projects_stats.h"

namespace vesk {

ProjectsStats ProjectsStats::of(const QList<ProjectModel> &projects)
{
    ProjectsStats stats;
    double progressSum = 0;
    for (const ProjectModel &project : projects) {
        if (project.isArchived()) {
            ++stats.archivedCount;
            continue;
        }
        ++stats.activeCount;
        if (project.isPinned)
            ++stats.pinnedCount;
        stats.conversationCount += project.conversationCount;
        stats.fileCount += project.fileCount;
        progressSum += project.progress;
        // Sections are optional; a project without them adds no workflows.
        if (project.sections)
            for (const ProjectSection &section : *project.sections)
                stats.workflowCount += section.workflows.size();
    }
    // Without active projects the division would be by zero, so the average keeps its 0.
    if (stats.activeCount > 0)
        stats.averageProgress = progressSum / static_cast<double>(stats.activeCount);
    return stats;
}

} // namespace vesk
