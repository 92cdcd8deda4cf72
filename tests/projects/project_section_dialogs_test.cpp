// Sections and workflows: how the working list takes in the dialogs' results, what the section
// and workflow dialogs allow to confirm and what they hand back, and the settings dialog that
// opens them over the demo account's shell on the stand-in backend and saves the list.

#include "projects_page_fixture.h"

#include "core/locale/bidi_text.h"
#include "projects/data/project_section_edits.h"
#include "projects/project_section_dialog_controller.h"
#include "projects/project_settings_dialog_controller.h"

#include <QDateTime>

using namespace vesk;
using namespace vesk::test;

namespace {

// Builds section and workflow records by hand and takes them through three layers: the plain list
// edits, each dialog alone, and the settings dialog that keeps the working list. A lone dialog's
// outcome is read from its submitted signal; under the settings dialog the tests look at how its
// list changed after submit() instead. The builders use the id as the name too, so either can be
// checked. Nothing counts as saved until saveChanges() has run, and that is confirmed by reading
// the held project again.
ProjectWorkflow workflow(const QString &id, const QString &sectionId)
{
    ProjectWorkflow w;
    w.id = id;
    w.sectionId = sectionId;
    w.projectId = "p";
    w.name = id;
    w.icon = "widget";
    return w;
}

// Each workflow is given this section's id, so the nesting and the workflow's own sectionId agree
// at the start and a later move shows up as a real difference.
ProjectSection section(const QString &id, const QStringList &workflowIds = {})
{
    ProjectSection s;
    s.id = id;
    s.projectId = "p";
    s.name = id;
    s.icon = "folder";
    for (const QString &w : workflowIds)
        s.workflows.append(workflow(w, id));
    return s;
}

// "a:w1,w2 b:" — each section with its workflows in order.
QString shape(const QList<ProjectSection> &sections)
{
    QStringList parts;
    for (const ProjectSection &s : sections) {
        QStringList ids;
        for (const ProjectWorkflow &w : s.workflows)
            ids.append(w.id);
        // The colon is printed even for a section with no workflows, so an emptied section ("a:
        // b:w3") reads differently from a removed one ("b:w3").
        parts.append(s.id + ':' + ids.join(','));
    }
    return parts.join(' ');
}

TEST(ProjectSectionEdits, ResultsEnterTheWorkingList)
{
    const QList<ProjectSection> start{section("a", {"w1", "w2"}), section("b", {"w3"})};
    // Differs from the stored "b" in its name alone. shape() prints only ids and cannot see that,
    // which is why the name is read directly after the table.
    ProjectSection renamed = section("b", {"w3"});
    renamed.name = "renamed";
    struct Case
    {
        const char *what;
        QList<ProjectSection> result;
        QString expected;
    };
    // Every result is computed from the same start list while the table is built, so no row builds
    // on another. An edit matches by id: an id that is not in the list leaves the list as it was,
    // and adds nothing. An edited workflow is taken out and appended to the section it names,
    // hence "a:w2,w1" even when the section stays the same.
    const QList<Case> cases{
        {"new section goes last", withSectionAdded(start, section("c")), "a:w1,w2 b:w3 c:"},
        {"edited section stays in place", withSectionReplaced(start, section("a")), "a: b:w3"},
        {"edit of a section no longer there", withSectionReplaced(start, section("z")),
         "a:w1,w2 b:w3"},
        {"removed section takes its workflows", withSectionRemoved(start, "a"), "b:w3"},
        {"new workflow goes last in its section", withWorkflowAdded(start, workflow("w4", "a")),
         "a:w1,w2,w4 b:w3"},
        {"new workflow of a vanished section", withWorkflowAdded(start, workflow("w4", "z")),
         "a:w1,w2 b:w3"},
        {"workflow moved to another section", withWorkflowEdited(start, workflow("w1", "b")),
         "a:w2 b:w3,w1"},
        {"workflow kept in its section goes last", withWorkflowEdited(start, workflow("w1", "a")),
         "a:w2,w1 b:w3"},
        {"removed workflow", withWorkflowRemoved(start, "w2"), "a:w1 b:w3"},
        {"removing an unknown workflow", withWorkflowRemoved(start, "nope"), "a:w1,w2 b:w3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shape(c.result), c.expected) << c.what;
    EXPECT_EQ(withSectionReplaced(start, renamed)[1].name, "renamed");
    EXPECT_EQ(shape(start), "a:w1,w2 b:w3") << "the given list is never touched";
}

class ProjectSectionDialogsTest : public ProjectsPageTest
{
protected:
    // The caller owns the controller, and dropping the pointer destroys it; the closing test below
    // relies on that.
    std::unique_ptr<ProjectSettingsDialogController> settings(bool canEdit = true)
    {
        return std::make_unique<ProjectSettingsDialogController>(services(), held(site()), canEdit);
    }
};

TEST_F(ProjectSectionDialogsTest, SectionDialogConfirmsOnlyANamedChange)
{
    ProjectSection existing = section("sec_1");
    existing.name = "Design";
    existing.description = "Screens";
    struct Case
    {
        const char *what;
        bool editing;
        QString name;
        QString description;
        bool canSubmit;
    };
    // Texts count by their trimmed value. " Design " and "Screens  " equal the stored "Design" and
    // "Screens", so that edit changes nothing, while an empty description differs from "Screens"
    // and may be confirmed. A blank name blocks both creating and editing.
    const QList<Case> cases{
        {"create, empty name", false, "", "", false},
        {"create, spaces only", false, "   ", "text", false},
        {"create, named", false, " Design ", "", true},
        {"edit, unchanged", true, "Design", "Screens", false},
        {"edit, only spaces added", true, " Design ", "Screens  ", false},
        {"edit, description cleared", true, "Design", "", true},
        {"edit, name blanked", true, " ", "Screens", false},
    };
    for (const Case &c : cases) {
        // A fresh dialog for each row, so typed text and earlier signals do not carry over.
        // Passing nullopt is what makes it a create dialog.
        ProjectSectionDialogController dialog(services(), "p",
                                              c.editing ? std::optional(existing) : std::nullopt);
        QSignalSpy submitted(&dialog, &ProjectSectionDialogController::submitted);
        dialog.setName(c.name);
        dialog.setDescription(c.description);
        EXPECT_EQ(dialog.canSubmit(), c.canSubmit) << c.what;
        // The guarded way to confirm: when canSubmit() is false it emits nothing, so each row
        // yields exactly one signal or none.
        dialog.submitIfReady();
        EXPECT_EQ(submitted.size(), c.canSubmit ? 1 : 0) << c.what << " (Enter)";
    }
}

TEST_F(ProjectSectionDialogsTest, SectionDialogHandsBackTrimmedRecords)
{
    // Taken before the dialog exists, so it is a lower bound for the time in the new id.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // "p7" is unlike the "p" the builders use, so the projectId check proves the constructor's
    // argument reached the record.
    ProjectSectionDialogController create(services(), "p7", std::nullopt);
    std::optional<ProjectSection> made;
    QObject::connect(&create, &ProjectSectionDialogController::submitted,
                     [&](const ProjectSection &s) { made = s; });
    QSignalSpy closing(&create, &ProjectSectionDialogController::closeRequested);
    create.setName("  Design ");
    create.setDescription("   ");
    create.submit();
    ASSERT_TRUE(made);
    EXPECT_EQ(closing.size(), 1);
    EXPECT_EQ(made->name, "Design");
    EXPECT_EQ(made->description, std::nullopt) << "a blank description is none";
    EXPECT_EQ(made->projectId, "p7");
    EXPECT_EQ(made->icon, "folder");
    EXPECT_TRUE(made->workflows.isEmpty());
    ASSERT_TRUE(made->id.startsWith("sec_"));
    // Skips the four characters of "sec_" to leave the milliseconds. Text that is no number would
    // convert to 0 and fail the lower bound.
    const qint64 stamp = made->id.mid(4).toLongLong();
    EXPECT_GE(stamp, before);
    // Allows a stamp up to 100 ms ahead of the clock, so an id moved forward to stay unique would
    // still pass.
    EXPECT_LE(stamp, QDateTime::currentMSecsSinceEpoch() + 100);

    // Editing keeps id, project, icon and workflows; a cleared description is removed.
    ProjectSection existing = section("sec_1", {"w1"});
    existing.description = "Screens";
    // Not the "folder" a new section gets, so falling back to that default during an edit would be
    // noticed.
    existing.icon = "star";
    ProjectSectionDialogController edit(services(), "p", existing);
    std::optional<ProjectSection> edited;
    QObject::connect(&edit, &ProjectSectionDialogController::submitted,
                     [&](const ProjectSection &s) { edited = s; });
    // The name is not set here: it comes from the existing record, which is why submit() goes
    // through.
    edit.setDescription(" ");
    edit.submit();
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->description, std::nullopt);
    EXPECT_EQ(edited->id, "sec_1");
    EXPECT_EQ(edited->icon, "star");
    EXPECT_EQ(edited->workflows.size(), 1);
}

TEST_F(ProjectSectionDialogsTest, BlankNameShowsItsErrorUntilANameIsTyped)
{
    ProjectSectionDialogController sectionDialog(services(), "p", std::nullopt);
    // One section is supplied, so the missing name is the only thing that can hold this dialog
    // back.
    ProjectWorkflowDialogController workflowDialog(services(), "p", {section("a")}, std::nullopt);
    QSignalSpy sectionOut(&sectionDialog, &ProjectSectionDialogController::submitted);
    QSignalSpy workflowOut(&workflowDialog, &ProjectWorkflowDialogController::submitted);
    sectionDialog.setName("  ");
    // One dialog was given spaces and the other nothing; submit() treats both as blank, sets
    // nameError() and emits no record.
    sectionDialog.submit();
    workflowDialog.submit();
    EXPECT_EQ(sectionDialog.nameError(),
              translations.translate("project_section_dialog.name_required_error"));
    EXPECT_EQ(workflowDialog.nameError(),
              translations.translate("project_workflow_dialog.name_required_error"));
    // Without this, a missing translation that came back empty on both sides would satisfy the
    // comparison above.
    EXPECT_FALSE(sectionDialog.nameError().isEmpty());
    sectionDialog.setName("   x");
    workflowDialog.setName(" ");
    EXPECT_TRUE(sectionDialog.nameError().isEmpty());
    EXPECT_FALSE(workflowDialog.nameError().isEmpty()) << "spaces do not clear it";
    EXPECT_EQ(sectionOut.size(), 0);
    EXPECT_EQ(workflowOut.size(), 0);
}

TEST_F(ProjectSectionDialogsTest, WorkflowDialogPreselectsASectionAndCountsItsChange)
{
    const QList<ProjectSection> sections{section("a", {"w1"}), section("b")};
    struct Case
    {
        const char *what;
        QList<ProjectSection> sections;
        std::optional<ProjectWorkflow> workflow;
        QString preset;
        QString selected;
    };
    // The order of choice: the edited workflow's own section, then the preset, then the first
    // section, then none. The third row passes preset "b" and still selects "a".
    const QList<Case> cases{
        {"new, no preset: the first section", sections, std::nullopt, "", "a"},
        {"new with a preset", sections, std::nullopt, "b", "b"},
        {"edit: the workflow's own section", sections, workflow("w1", "a"), "b", "a"},
        {"no sections: none", {}, std::nullopt, "", ""},
    };
    for (const Case &c : cases) {
        ProjectWorkflowDialogController dialog(services(), "p", c.sections, c.workflow, c.preset);
        EXPECT_EQ(dialog.sectionId(), c.selected) << c.what;
    }

    ProjectWorkflowDialogController empty(services(), "p", {}, std::nullopt);
    // With a name in place, the missing section is the only reason left to refuse.
    empty.setName("Review");
    EXPECT_FALSE(empty.canSubmit()) << "no section to put it in";
    EXPECT_TRUE(empty.sectionRows().isEmpty());
    EXPECT_TRUE(empty.sectionName().isEmpty());

    ProjectWorkflowDialogController edit(services(), "p", sections, workflow("w1", "a"));
    EXPECT_FALSE(edit.canSubmit());
    edit.setSectionId("b");
    EXPECT_TRUE(edit.canSubmit()) << "moving it is a change";
    EXPECT_EQ(edit.sectionName(), "b");
    std::optional<ProjectWorkflow> moved;
    QObject::connect(&edit, &ProjectWorkflowDialogController::submitted,
                     [&](const ProjectWorkflow &w) { moved = w; });
    edit.submitIfReady();
    ASSERT_TRUE(moved);
    // The id has to survive the move, because the working list finds the workflow to replace by
    // it.
    EXPECT_EQ(moved->id, "w1");
    EXPECT_EQ(moved->sectionId, "b");
    EXPECT_EQ(moved->icon, "widget");
}

TEST_F(ProjectSectionDialogsTest, SettingsDialogAppliesResultsAndSavesTheList)
{
    auto dialog = settings();
    // The indexes 0 and 1 used below hold only if the project starts without sections.
    ASSERT_TRUE(dialog->sections().isEmpty());
    QObject owner;

    // An empty id asks for a new record, a known id opens that record for editing, and an unknown
    // one gives no dialog.
    auto *first = dialog->newSectionDialog({}, &owner);
    ASSERT_NE(first, nullptr);
    first->setName("Design");
    first->submit();
    auto *second = dialog->newSectionDialog({}, &owner);
    second->setName("Build");
    second->submit();
    ASSERT_EQ(dialog->sections().size(), 2);
    // The ids are kept because the second section is renamed later on, so its name could not
    // identify it.
    const QString design = dialog->sections()[0].id;
    const QString build = dialog->sections()[1].id;
    EXPECT_NE(design, build) << "made within one millisecond, still apart";
    EXPECT_TRUE(dialog->hasUnsavedChanges());

    auto *newWorkflow = dialog->newWorkflowDialog({}, &owner);
    ASSERT_NE(newWorkflow, nullptr);
    EXPECT_EQ(newWorkflow->sectionId(), design);
    newWorkflow->setName("Review");
    newWorkflow->submit();
    // value(0) gives a default workflow if the list is empty, so a failed add ends at the
    // assertion below instead of reading out of range.
    const QString review = dialog->sections()[0].workflows.value(0).id;
    ASSERT_FALSE(review.isEmpty());

    auto *move = dialog->newWorkflowDialog(review, &owner);
    ASSERT_NE(move, nullptr);
    move->setSectionId(build);
    move->submit();
    EXPECT_TRUE(dialog->sections()[0].workflows.isEmpty());
    ASSERT_EQ(dialog->sections()[1].workflows.size(), 1);
    // The row carries the section name isolated for mixed-direction text, so a comparison with
    // plain "Build" would fail.
    EXPECT_EQ(dialog->workflowRows().value(0).toMap().value("sectionName"),
              isolatedText(QStringLiteral("Build")));

    auto *rename = dialog->newSectionDialog(build, &owner);
    ASSERT_NE(rename, nullptr);
    rename->setName("Ship");
    rename->submit();
    EXPECT_EQ(dialog->sections()[1].name, "Ship");
    EXPECT_EQ(dialog->sections()[1].workflows.size(), 1) << "its workflows stay";

    EXPECT_EQ(dialog->newSectionDialog("unknown", &owner), nullptr);
    EXPECT_EQ(dialog->newWorkflowDialog("unknown", &owner), nullptr);

    runTask(dialog->saveChanges());
    EXPECT_FALSE(dialog->hasUnsavedChanges());
    // Read from the shell's project, not from the dialog, so the check covers what the save
    // stored.
    const ProjectModel stored = held(site());
    ASSERT_TRUE(stored.sections);
    ASSERT_EQ(stored.sections->size(), 2);
    EXPECT_EQ(stored.sections->at(1).name, "Ship");
    EXPECT_EQ(stored.sections->at(1).workflows.value(0).name, "Review");

    // Deleting a section takes its workflows; discarding puts the saved list back.
    dialog->deleteSection(build);
    EXPECT_EQ(dialog->sections().size(), 1);
    EXPECT_TRUE(dialog->hasUnsavedChanges());
    // Goes back to the list as last saved, so "Ship" returns together with its "Review" workflow;
    // the next line indexes into both.
    dialog->discardChanges();
    EXPECT_EQ(dialog->sections().size(), 2);
    dialog->deleteWorkflow(dialog->sections()[1].workflows[0].id);
    EXPECT_TRUE(dialog->sections()[1].workflows.isEmpty());
}

TEST_F(ProjectSectionDialogsTest, NoDialogsWithoutTheEditRightAndNoResultAfterClosing)
{
    // Declared before the settings dialogs and handed to each section dialog, so those outlive the
    // settings dialog that opened them.
    QObject owner;
    auto readOnly = settings(false);
    EXPECT_EQ(readOnly->newSectionDialog({}, &owner), nullptr);
    EXPECT_EQ(readOnly->newWorkflowDialog({}, &owner), nullptr);

    auto dialog = settings();
    auto *late = dialog->newSectionDialog({}, &owner);
    late->setName("Late");
    dialog->close();
    // The dialog was opened while editing was allowed, but the settings dialog has been closed
    // since, so the finished record must not enter its list.
    late->submit();
    EXPECT_TRUE(dialog->sections().isEmpty());

    // The settings dialog gone first: the section dialog's result goes nowhere.
    auto *orphan = settings()->newSectionDialog({}, &owner);
    // The temporary settings controller was destroyed at the end of the previous statement, while
    // this dialog lives on. No list is left to check: the test is that submit() runs through
    // without reaching the destroyed controller.
    orphan->setName("Orphan");
    orphan->submit();
}

} // namespace
