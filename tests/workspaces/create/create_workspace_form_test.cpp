// The create form: the slug following the name, the invite list without doubles, what a
// submission sends to the shell, and what it shows when the shell refuses.

#include "../screens_fixture.h"

#include "core/locale/bidi_text.h"
#include "workspaces/create/create_workspace_form.h"

using namespace vesk;
using namespace vesk::test;

namespace {

// Adds two helpers to the shared screens fixture, whose store, shell and toast list the tests
// below read to see what a form did.
class CreateFormTest : public ScreensTest
{
protected:
    UserLookupResult person(const char *id)
    {
        // The look-up is dereferenced unchecked, so the id must belong to someone in the store.
        return UserLookupResult::fromJson(*store().person(QString::fromLatin1(id)));
    }

    // Keeps the list's order, so a comparison checks the order of the invitees as well as who they
    // are.
    static QStringList identifiers(const CreateWorkspaceForm &form)
    {
        QStringList list;
        for (const PendingMemberInvite &invite : form.inviteeList())
            list.append(invite.identifier);
        return list;
    }
};

TEST_F(CreateFormTest, TheSlugFollowsTheNameUntilTypedAndAgainOnceCleared)
{
    CreateWorkspaceForm form(services());
    // The steps share one form and depend on their order. Typing "own" detaches the slug, so
    // "Other Name" leaves it alone; two spaces stay in the field as typed but count as cleared, so
    // "Back Again" drives it once more.
    struct Step
    {
        AppTextController *field;
        QString text;
        QString slug;
    } steps[] = {{form.name(), QStringLiteral(" My Team "), QStringLiteral("my-team")},
                 {form.name(), QStringLiteral("Café Équipe"), QStringLiteral("café-équipe")},
                 {form.slug(), QStringLiteral("own"), QStringLiteral("own")},
                 {form.name(), QStringLiteral("Other Name"), QStringLiteral("own")},
                 {form.slug(), QStringLiteral("  "), QStringLiteral("  ")},
                 {form.name(), QStringLiteral("Back Again"), QStringLiteral("back-again")}};
    for (const Step &step : steps) {
        step.field->setText(step.text);
        EXPECT_EQ(form.slug()->text(), step.slug) << step.text.toStdString();
    }
}

TEST_F(CreateFormTest, NobodyIsInvitedTwice)
{
    CreateWorkspaceForm form(services());
    // Set before anything is added, because an invitee takes the role that is current at that
    // moment. Adding does not reset it, as the check on nextRole() below shows.
    form.setNextRole(int(AppWorkspaceMemberRole::guest));
    form.inviteInput()->setText(QStringLiteral(" friend@example.com "));
    form.addTyped();
    form.inviteInput()->setText(QStringLiteral("FRIEND@example.COM"));
    form.addTyped();
    // The field is emptied even though the second address was a double, differing from the first
    // only in case and outer spaces.
    EXPECT_EQ(form.inviteInput()->text(), QString());
    const UserLookupResult reza = person(Store::kRezaId);
    form.addPicked(reza);
    // A picked person is recognised by id, not by handle: the renamed copy is dropped and the list
    // keeps "@reza".
    UserLookupResult sameId = person(Store::kRezaId);
    sameId.usernameHandle = QStringLiteral("renamed");
    form.addPicked(sameId);
    // A blank field adds nothing.
    form.inviteInput()->setText(QStringLiteral("   "));
    form.addTyped();

    EXPECT_EQ(identifiers(form), QStringList({"friend@example.com", "@reza"}));
    EXPECT_EQ(form.inviteeList()[1].userId, reza.id);
    EXPECT_EQ(form.inviteeList()[0].role, int(AppWorkspaceMemberRole::guest));
    EXPECT_EQ(form.nextRole(), int(AppWorkspaceMemberRole::guest));
    // Holds the user id as well, so that a person already picked can be left out by id.
    EXPECT_TRUE(form.excludedIdentifiers().contains(reza.id));

    // Removal goes by the identifier as stored, which is the trimmed text and not what was typed.
    form.removeInvitee(QStringLiteral("friend@example.com"));
    EXPECT_EQ(identifiers(form), QStringList({"@reza"}));
}

TEST_F(CreateFormTest, BlankFieldsLeaveTheFormUnchangedAndDismissible)
{
    CreateWorkspaceForm form(services());
    for (AppTextController *field :
         {form.name(), form.slug(), form.description(), form.inviteInput()}) {
        field->setText(QStringLiteral("   "));
        EXPECT_TRUE(form.mayDismiss());
        // One visible character is enough to block dismissal, whatever the field and despite the
        // leading space.
        field->setText(QStringLiteral(" x"));
        EXPECT_FALSE(form.mayDismiss());
        // Text in the name also fills the slug, so both are cleared; otherwise the next field
        // would not start from an untouched form.
        field->setText({});
        form.slug()->setText({});
    }
    EXPECT_FALSE(form.canSubmit());
    // Submitting despite canSubmit() being false is refused by the form itself: the error appears
    // and the shell receives no call. Typing a name then removes the error.
    runTask(form.submitNow());
    EXPECT_EQ(form.formError(), translations.translate(
                                    QStringLiteral("workspace.create_dialog.name_required_error")));
    EXPECT_TRUE(shell.calls.isEmpty());
    form.name()->setText(QStringLiteral("N"));
    EXPECT_EQ(form.formError(), QString());
}

TEST_F(CreateFormTest, ASubmissionSendsTheTrimmedFormWithTheInviteesInOrder)
{
    CreateWorkspaceForm form(services());
    QStringList created;
    QObject::connect(&form, &CreateWorkspaceForm::created,
                     [&](const QString &id, const QString &name) { created.append(id + name); });
    form.name()->setText(QStringLiteral("  Atlas  "));
    form.description()->setText(QStringLiteral("  notes "));
    form.inviteInput()->setText(QStringLiteral(" 09121234567 "));
    form.addTyped();
    form.addPicked(person(Store::kMaryamId));
    form.inviteInput()->setText(QStringLiteral("@someone"));
    form.addTyped();
    const auto workspace = runTask(form.submitNow());
    ASSERT_TRUE(workspace);
    // Typed invitees travel as their trimmed text, while a picked person travels as a user id,
    // here between the two typed ones.
    EXPECT_EQ(shell.calls, QStringList{QStringLiteral("create Atlas|notes|09121234567,%1,@someone")
                                           .arg(QString::fromLatin1(Store::kMaryamId))});
    // The listener joins id and name without a separator: "new-Atlas" and "Atlas" give
    // "new-AtlasAtlas".
    EXPECT_EQ(created, QStringList{"new-AtlasAtlas"});
    // A recorded toast is the role's number, a space and the text. The name has to go through
    // isolatedText here too, since the form wraps it in direction marks before translating.
    EXPECT_EQ(toasts, QStringList{QString::number(ColorRole::Success) + QLatin1Char(' ') +
                                  translations.translate(
                                      QStringLiteral("workspace.create_dialog.created_success"),
                                      {isolatedText(QStringLiteral("Atlas"))})});

    // No description goes as none.
    CreateWorkspaceForm bare(services());
    bare.name()->setText(QStringLiteral("B"));
    runTask(bare.submitNow());
    // Nothing after the last bar means an empty invitee list.
    EXPECT_EQ(shell.calls.last(), "create B|<none>|");
}

TEST_F(CreateFormTest, ARefusalStandsUnderTheNameWithoutItsPrefixAndTheFormKeepsItsValues)
{
    CreateWorkspaceForm form(services());
    form.name()->setText(QStringLiteral("Atlas"));
    form.inviteInput()->setText(QStringLiteral("x@example.com"));
    form.addTyped();
    // Both the "Exception:" prefix and the run of spaces after it must vanish from the message
    // shown.
    shell.failCreate = QStringLiteral("Exception:   user not found");
    EXPECT_FALSE(runTask(form.submitNow()));
    EXPECT_EQ(form.formError(), "user not found");
    EXPECT_FALSE(form.isSubmitting());
    EXPECT_EQ(form.name()->text(), "Atlas");
    EXPECT_EQ(form.inviteeList().size(), 1);
    EXPECT_TRUE(toasts.isEmpty());

    // Closed before the answer: no toast, nothing on the form.
    shell.failCreate.reset();
    form.close();
    // The shell accepts this time and the workspace is still returned to the caller; closing the
    // form silences only what it would show.
    EXPECT_TRUE(runTask(form.submitNow()));
    EXPECT_TRUE(toasts.isEmpty());
}

} // namespace
