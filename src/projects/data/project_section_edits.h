#pragma once

#include "project_section.h"

#include <QList>

namespace vesk {

// How the settings dialog's working list of sections takes in what the section and workflow
// dialogs hand back. Each returns a new list; the given one is never touched.

// The new section goes last.
QList<ProjectSection> withSectionAdded(const QList<ProjectSection> &sections,
                                       const ProjectSection &section);
// The first section with the same id is replaced in place; without one nothing changes.
QList<ProjectSection> withSectionReplaced(const QList<ProjectSection> &sections,
                                          const ProjectSection &section);
// The section with that id goes, and its workflows with it.
QList<ProjectSection> withSectionRemoved(const QList<ProjectSection> &sections,
                                         const QString &sectionId);
// The new workflow goes last in the first section that its section id names; when no section
// has that id, nothing changes.
QList<ProjectSection> withWorkflowAdded(const QList<ProjectSection> &sections,
                                        const ProjectWorkflow &workflow);
// An edited workflow (same id) leaves every section and goes last in the section that its
// section id names, also when that is the section it was in.
QList<ProjectSection> withWorkflowEdited(const QList<ProjectSection> &sections,
                                         const ProjectWorkflow &workflow);
// The workflow goes from the first section that holds it.
QList<ProjectSection> withWorkflowRemoved(const QList<ProjectSection> &sections,
                                          const QString &workflowId);

} // namespace vesk
