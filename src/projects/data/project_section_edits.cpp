/*
 * Each edit copies the list, changes the copy and returns it, so the caller must store the result.
 * Sections and workflows are matched by id, and a workflow finds its section through its own
 * sectionId. An id that matches nothing gives back an equal list, except in withWorkflowEdited.
 */
#include "project_section_edits.h"

#include <algorithm>

namespace vesk {

QList<ProjectSection> withSectionAdded(const QList<ProjectSection> &sections,
                                       const ProjectSection &section)
{
    QList<ProjectSection> result = sections;
    result.append(section);
    return result;
}

QList<ProjectSection> withSectionReplaced(const QList<ProjectSection> &sections,
                                          const ProjectSection &section)
{
    QList<ProjectSection> result = sections;
    // Iterating by non-const reference detaches the copy from the shared list data, so the
    // assignment below leaves the given list alone.
    for (ProjectSection &s : result) {
        if (s.id == section.id) {
            s = section;
            break;
        }
    }
    return result;
}

QList<ProjectSection> withSectionRemoved(const QList<ProjectSection> &sections,
                                         const QString &sectionId)
{
    QList<ProjectSection> result = sections;
    result.removeIf([&](const ProjectSection &s) { return s.id == sectionId; });
    return result;
}

QList<ProjectSection> withWorkflowAdded(const QList<ProjectSection> &sections,
                                        const ProjectWorkflow &workflow)
{
    QList<ProjectSection> result = sections;
    for (ProjectSection &s : result) {
        if (s.id == workflow.sectionId) {
            s.workflows.append(workflow);
            break;
        }
    }
    return result;
}

QList<ProjectSection> withWorkflowEdited(const QList<ProjectSection> &sections,
                                         const ProjectWorkflow &workflow)
{
    QList<ProjectSection> result = sections;
    for (ProjectSection &s : result) {
        // Removal comes before the append in the same pass: if A holds w1 and w2, an edited w1
        // that still names A leaves w2, w1. Appending first would let the removal drop the new
        // entry too. The section id must match a listed section, or the workflow ends up in none.
        s.workflows.removeIf([&](const ProjectWorkflow &w) { return w.id == workflow.id; });
        if (s.id == workflow.sectionId)
            s.workflows.append(workflow);
    }
    return result;
}

QList<ProjectSection> withWorkflowRemoved(const QList<ProjectSection> &sections,
                                          const QString &workflowId)
{
    QList<ProjectSection> result = sections;
    for (ProjectSection &s : result) {
        const auto found =
            std::find_if(s.workflows.begin(), s.workflows.end(),
                         [&](const ProjectWorkflow &w) { return w.id == workflowId; });
        if (found != s.workflows.end()) {
            s.workflows.erase(found);
            break;
        }
    }
    return result;
}

} // namespace vesk
