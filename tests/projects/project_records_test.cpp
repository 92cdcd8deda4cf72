// The project records the client keeps to itself (sections, workflows), the figures derived
// from a project list, the member-list merge rules and the page's remembered choices.

#include "projects/project_member_merge.h"
#include "projects/project_model.h"
#include "projects/projects_state.h"
#include "projects/projects_stats.h"
#include "support/json_text.h"
#include "support/translate.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vesk;
using vesk::test::json;
using vesk::test::translations;

namespace {

TEST(ProjectSectionTest, NewRecordsEditsAndTheClientsFileForm)
{
    // The number passed in becomes part of the id, so the caller decides it and the test can
    // predict it. The name is trimmed, and a description of spaces counts as none.
    const ProjectSection section =
        ProjectSection::create("p1", "  Design  ", QString("   "), 1714000000123);
    EXPECT_EQ(section.id, "sec_1714000000123");
    EXPECT_EQ(section.name, "Design");
    EXPECT_EQ(section.description, std::nullopt);
    EXPECT_EQ(section.icon, "folder");
    // Workflows follow the same rules with their own id prefix and default icon.
    const ProjectWorkflow workflow =
        ProjectWorkflow::create("p1", section.id, " Review ", QString(" d "), 1714000000124);
    EXPECT_EQ(workflow.id, "wf_1714000000124");
    EXPECT_EQ(workflow.icon, "widget");
    EXPECT_EQ(workflow.description, "d");

    // A description given as none removes it; what is not given stays.
    const ProjectWorkflow moved =
        workflow.copyWith({.description = std::optional<QString>(), .sectionId = QString("s2")});
    // The copy's description is an optional inside an optional: leaving the outer one out keeps
    // the old text, while giving an empty inner one clears it.
    EXPECT_EQ(moved.description, std::nullopt);
    EXPECT_EQ(moved.name, "Review");
    EXPECT_EQ(moved.sectionId, "s2");
    const ProjectSection withWorkflow = section.copyWith({.workflows = QList{workflow}});
    EXPECT_EQ(withWorkflow, section); // identity is the id

    // Equality looks at the id alone, so the fields are compared one by one to prove that the
    // nested workflow survived the round trip.
    const auto back = ProjectSection::fromJson(withWorkflow.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Design");
    ASSERT_EQ(back->workflows.size(), 1);
    EXPECT_EQ(back->workflows[0].sectionId, section.id);
    EXPECT_EQ(back->workflows[0].description, "d");
    // An id by itself is not enough for a section; reading gives an empty result rather than a
    // half-filled record or an exception.
    EXPECT_FALSE(ProjectSection::fromJson(json(R"({"id": "sec_1"})")));
}

// Holds the same section twice, so the project has double the number of workflows given: 1 gives
// 2. That shows whether the figures add up over sections.
ProjectModel project(const char *status, bool pinned, qint64 conversations, qint64 files,
                     double progress, int workflows = 0)
{
    ProjectModel p;
    p.status = QString::fromLatin1(status);
    p.isPinned = pinned;
    p.conversationCount = conversations;
    p.fileCount = files;
    p.progress = progress;
    ProjectSection section;
    // The parentheses make a list of that many default workflows; 0 gives an empty list.
    section.workflows = QList<ProjectWorkflow>(workflows);
    p.sections = std::make_shared<const QList<ProjectSection>>(QList{section, section});
    return p;
}

TEST(ProjectsStatsTest, ArchivedProjectsCountOnlyAsArchived)
{
    // No projects give the default figures, so the average must not divide by zero.
    EXPECT_EQ(ProjectsStats::of({}), ProjectsStats{});
    // A pinned archived project and one of an unknown status add nothing but their count.
    const ProjectsStats stats = ProjectsStats::of(
        {project("active", true, 3, 2, 0.5, 1), project("active", false, 1, 0, 0.25),
         project("archived", true, 10, 10, 1, 5), project("paused", false, 7, 7, 1, 5)});
    // Worked out from the two active projects: conversations 3 + 1 = 4, files 2 + 0 = 2, workflows
    // 2 x 1 + 0 = 2 and average progress (0.5 + 0.25) / 2 = 0.375. The paused project is counted
    // as archived, which makes two of those.
    EXPECT_EQ(stats.activeCount, 2);
    EXPECT_EQ(stats.archivedCount, 2);
    EXPECT_EQ(stats.pinnedCount, 1);
    EXPECT_EQ(stats.conversationCount, 4);
    EXPECT_EQ(stats.fileCount, 2);
    EXPECT_EQ(stats.workflowCount, 2);
    EXPECT_DOUBLE_EQ(stats.averageProgress, 0.375);
}

AppProjectMember member(const char *id, std::optional<QString> title,
                        AppProjectMemberRole role = AppProjectMemberRole::member)
{
    AppProjectMember m;
    m.id = QString::fromLatin1(id);
    m.jobTitle = std::move(title);
    m.role = role;
    return m;
}

// One text per member, such as "a=Designer", with "-" for no title, so that a failure shows order,
// membership and titles at once. Roles do not appear in it and are checked separately.
QStringList titles(const QList<AppProjectMember> &members)
{
    QStringList list;
    for (const AppProjectMember &m : members)
        list.append(m.id + QLatin1Char('=') + m.jobTitle.value_or(QStringLiteral("-")));
    return list;
}

// The server keeps no job titles: whatever rule rebuilds the list, the titles the client knows
// for the same ids come back.
TEST(ProjectMemberMergeTest, RulesKeepTheClientsJobTitles)
{
    namespace M = ProjectMemberMerge;
    // The two lists differ in each way that matters: a has lost its title, b has a different one,
    // c is gone and d is new.
    const QList<AppProjectMember> current{member("a", "Designer"), member("b", "Engineer"),
                                          member("c", std::nullopt)};
    const QList<AppProjectMember> fresh{member("a", std::nullopt), member("b", "Lead"),
                                        member("d", std::nullopt)};
    // The rules that take the fresh list keep its members and order, so c disappears and d
    // appears. The others work on the current list and know nothing of d. A fresh title such as
    // "Lead" beats the known one, and the known title fills in where the fresh list has none. In
    // the role-only edit, a ends without a title because the edit's missing title is taken
    // literally.
    struct Case
    {
        const char *rule;
        QList<AppProjectMember> result;
        QStringList expected;
    } cases[] = {
        {"carry-over", M::carryOver(fresh, current), {"a=Designer", "b=Lead", "d=-"}},
        // A blank title given to the edit rule leaves the title; the edit-merge rule takes the
        // given title as it is, the server's role when none is given.
        {"edit, blank",
         M::edited(current, "a", std::nullopt, QString("  ")),
         {"a=Designer", "b=Engineer", "c=-"}},
        {"edit",
         M::edited(current, "c", std::nullopt, QString(" QA ")),
         {"a=Designer", "b=Engineer", "c=QA"}},
        {"edit-merge",
         M::editMerged(fresh, current, "b", std::nullopt, QString("CTO")),
         {"a=Designer", "b=CTO", "d=-"}},
        {"edit-merge, role only",
         M::editMerged(fresh, current, "a", std::nullopt, std::nullopt),
         {"a=-", "b=Lead", "d=-"}},
        {"invite-merge",
         M::inviteMerged(fresh, current, member("d", "Writer")),
         {"a=Designer", "b=Lead", "d=Writer"}},
        // Invited again while the list could not be read: replaced, not added twice.
        {"invite, no list",
         M::withInvited(current, member("b", "Writer")),
         {"a=Designer", "b=Writer", "c=-"}},
        {"invite, new",
         M::withInvited(current, member("e", std::nullopt)),
         {"a=Designer", "b=Engineer", "c=-", "e=-"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(titles(c.result), c.expected);
    }
    // The given role must reach d, third in the fresh list, and leave a as it was.
    const auto manager =
        M::editMerged(fresh, current, "d", AppProjectMemberRole::manager, std::nullopt);
    EXPECT_EQ(manager[2].role, AppProjectMemberRole::manager);
    EXPECT_EQ(manager[0].role, AppProjectMemberRole::member);
}

TEST(ProjectsStateTest, RememberedChoicesReadOnlyTheirExactNames)
{
    // Each stored text is given to both readers, and a word that one does not know gives that
    // reader's default: "list" sets the view mode but leaves the sort at recent. Matching is
    // exact, so "List" and "Name" count as unknown.
    struct Case
    {
        std::optional<QString> stored;
        ProjectsSort sort;
        ProjectsViewMode mode;
    } cases[] = {
        {std::nullopt, ProjectsSort::recent, ProjectsViewMode::grid},
        {QString("members"), ProjectsSort::members, ProjectsViewMode::grid},
        {QString("list"), ProjectsSort::recent, ProjectsViewMode::list},
        {QString("List"), ProjectsSort::recent, ProjectsViewMode::grid},
        {QString("Name"), ProjectsSort::recent, ProjectsViewMode::grid},
        {QString("progress"), ProjectsSort::progress, ProjectsViewMode::grid},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.value_or("<none>").toStdString());
        EXPECT_EQ(ProjectsState::sortFrom(c.stored), c.sort);
        EXPECT_EQ(ProjectsState::viewModeFrom(c.stored), c.mode);
    }
    // Writing a sort by name and reading it again must give the same sort, or a remembered choice
    // would silently fall back to recent.
    for (ProjectsSort sort :
         {ProjectsSort::recent, ProjectsSort::name, ProjectsSort::progress, ProjectsSort::members})
        EXPECT_EQ(ProjectsState::sortFrom(ProjectsState::nameOf(sort)), sort);
}

} // namespace
