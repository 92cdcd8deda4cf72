// The onboarding screen: which step shows, the answers to invitations with their notices, and
// the dates the invitation cards show, and their names isolated.

#include "../screens_fixture.h"

#include "core/locale/date_formatting.h"
#include "support/bidi_contained.h"
#include "workspaces/onboarding/invitation_card_item.h"
#include "workspaces/onboarding/workspace_onboarding_controller.h"

using namespace vesk;
using namespace vesk::test;

namespace {

// One id serves as both the invitation's and the business's, and the name is built from it: "a"
// gives "Workspace a". createdAt stays unset, so a test that needs a date sets it itself.
WorkspaceInvitation invitation(const char *id, std::optional<QString> plan = std::nullopt)
{
    WorkspaceInvitation i;
    i.id = i.businessId = QString::fromLatin1(id);
    i.businessName = QStringLiteral("Workspace ") + i.id;
    i.invitedByName = QStringLiteral("Omid");
    i.plan = plan;
    return i;
}

using OnboardingTest = ScreensTest;

TEST_F(OnboardingTest, TheInvitationsStepShowsWhileInvitationsWaitAndTheFormWasNotAskedFor)
{
    WorkspaceOnboardingController screen(services());
    // The step needs at least one waiting invitation and no request for the form: two invitations
    // show it, and the same two with the form asked for do not.
    struct Case
    {
        int invitations;
        bool askedForForm;
        bool invitationsStep;
    } cases[] = {{0, false, false}, {0, true, false}, {2, false, true}, {2, true, false}};
    for (const Case &c : cases) {
        // The screen is made once, before the loop, so it has to follow changes made to the
        // shell's list afterwards.
        shell.invitations.clear();
        // Gives the ids "a" and "b"; a third invitation would repeat "b", so the cases stop at
        // two.
        for (int i = 0; i < c.invitations; ++i)
            shell.invitations.append(invitation(i == 0 ? "a" : "b"));
        screen.setShowCreateStep(c.askedForForm);
        EXPECT_EQ(screen.showsInvitationsStep(), c.invitationsStep)
            << c.invitations << " " << c.askedForForm;
    }

    // Declining one of two keeps the step; declining the last leads to the form.
    screen.setShowCreateStep(false);
    // The last case left "a" and "b" in the shell, and these are the two declined here.
    EXPECT_TRUE(runTask(screen.declineNow(QStringLiteral("a"))));
    EXPECT_TRUE(screen.showsInvitationsStep());
    EXPECT_EQ(screen.invitations().size(), 1);
    EXPECT_TRUE(runTask(screen.declineNow(QStringLiteral("b"))));
    EXPECT_FALSE(screen.showsInvitationsStep());
    // One notice for each declined invitation, and none from switching steps in the loop.
    EXPECT_EQ(toasts, QStringList(2, toast(ColorRole::Info, "workspace.confirm_decline_title")));
}

TEST_F(OnboardingTest, AnAnswerSaysWhetherItWentThroughAndFreesItsButton)
{
    shell.invitations = {invitation("a")};
    WorkspaceOnboardingController screen(services());
    // The shell now refuses answers: the task gives false, the reason is shown as an error and the
    // invitation stays in the list.
    shell.answerInvitations = false;
    EXPECT_FALSE(runTask(screen.acceptNow(QStringLiteral("a"))));
    EXPECT_EQ(toasts, QStringList{QString::number(ColorRole::Error) + QStringLiteral(" refused")});
    // An empty id means that no answer is under way, so the button can be used again after a
    // refusal.
    EXPECT_EQ(screen.acceptingInvitationId(), QString());
    EXPECT_EQ(screen.invitations().size(), 1);

    shell.answerInvitations = true;
    EXPECT_TRUE(runTask(screen.acceptNow(QStringLiteral("a"))));
    EXPECT_EQ(toasts.last(), toast(ColorRole::Success, "workspace.confirm_accept_title"));
    // Both attempts reached the shell, so a refusal does not block a second try.
    EXPECT_EQ(shell.calls, QStringList({"accept a", "accept a"}));

    // Once the screen has gone, an answer shows nothing.
    shell.invitations = {invitation("b")};
    screen.close();
    runTask(screen.declineNow(QStringLiteral("b")));
    // Still the refusal and the success from before: the decline after close() added no notice.
    EXPECT_EQ(toasts.size(), 2);
    // Signing out still goes through after close(), and the screen goes on reporting it as under
    // way.
    runTask(screen.logoutNow());
    EXPECT_EQ(shell.signOuts, 1);
    EXPECT_TRUE(screen.isLoggingOut());
}

TEST_F(OnboardingTest, InvitationCardsShowTheDateInTheChosenCalendarAndThePlanTone)
{
    // A fixed day handed to each call, so the relative texts do not depend on the clock.
    const QDate today(2026, 3, 10);
    struct Case
    {
        std::optional<QDateTime> created;
        AppCalendarSystem calendar;
        QString language;
        QString text;
    } cases[] = {
        // Without a date: the 7th of March 2026 (16 Esfand 1404), three days back.
        {std::nullopt, AppCalendarSystem::gregorian, QStringLiteral("en"), {}},
        {QDateTime(QDate(2026, 3, 10), QTime(9, 0)),
         AppCalendarSystem::shamsi,
         QStringLiteral("en"),
         {}},
        {QDateTime(QDate(2025, 12, 25), QTime(9, 0)),
         AppCalendarSystem::gregorian,
         QStringLiteral("en"),
         {}},
        {QDateTime(QDate(2025, 12, 25), QTime(9, 0)),
         AppCalendarSystem::shamsi,
         QStringLiteral("en"),
         {}},
    };
    // Taken by reference because the expected text is stored in the case and read again after the
    // loop.
    for (Case &c : cases) {
        AppDateFormat format;
        format.language = c.language;
        format.calendar = c.calendar;
        // The expected text comes from the shared formatter, so the loop checks that the card
        // passes on its date, calendar, language and day, and that a missing date becomes the 7th
        // of March.
        c.text = formatAppDate(c.created.value_or(QDateTime(QDate(2026, 3, 7), QTime(0, 0))),
                               format, today);
        WorkspaceInvitation i = invitation("a");
        i.createdAt = c.created;
        EXPECT_EQ(InvitationCardItem::of(i, c.calendar, c.language, today).dateText, c.text);
    }
    // The same day in two calendars has to read differently; otherwise the loop would also pass if
    // both sides ignored the calendar.
    EXPECT_NE(cases[2].text, cases[3].text);
    // This case is dated today, so it reads as a relative day although its calendar is shamsi.
    EXPECT_EQ(cases[1].text, relativeDayLabel(QDateTime(today, QTime(9, 0)), "en", today));

    // Blanks and letter case in a plan's name do not count: "  Pro " gets the warning tone in both
    // places. The two tones differ when there is no plan: neutral on the card, info in the
    // details.
    struct Plan
    {
        std::optional<QString> plan;
        int cardTone;
        int detailsTone;
    } plans[] = {{std::nullopt, ColorRole::Neutral, ColorRole::Info},
                 {QStringLiteral("  Pro "), ColorRole::Warning, ColorRole::Warning},
                 {QStringLiteral("enterprise"), ColorRole::Info, ColorRole::Info}};
    for (const Plan &p : plans) {
        const auto item =
            InvitationCardItem::of(invitation("a", p.plan), AppCalendarSystem::shamsi, "fa", today);
        EXPECT_EQ(item.planTone, p.cardTone) << p.plan.value_or("none").toStdString();
        EXPECT_EQ(item.detailsPlanTone, p.detailsTone) << p.plan.value_or("none").toStdString();
    }
    // An invitation without a plan is labelled as the base plan and not left blank.
    EXPECT_EQ(InvitationCardItem::of(invitation("a"), AppCalendarSystem::shamsi, "fa", today)
                  .planLabelKey,
              "workspace.plan_base");
}

// The workspace's and the inviter's names are another member's words: shown isolated, and the
// inviter's initial is a letter of the name, not the override in front of it.
TEST_F(OnboardingTest, InvitationCardsShowTheNamesIsolated)
{
    WorkspaceInvitation i = invitation("a");
    i.businessName = hostileBidiText();
    // Two invisible direction marks stand before the "O", so taking the first character as the
    // initial would give a mark instead of a letter.
    i.invitedByName = QStringLiteral("\u202E\u2066Omid");
    const InvitationCardItem item =
        InvitationCardItem::of(i, AppCalendarSystem::shamsi, "fa", QDate(2026, 3, 10));
    for (const QString &shown : {item.name, item.inviterName})
        EXPECT_TRUE(firstStrongIsolated(shown)) << qPrintable(shown);
    // The override is spelled out as visible text, so it no longer turns round the letters after
    // it.
    EXPECT_TRUE(item.name.contains(QStringLiteral("[U+202E]gpj.exe")));
    EXPECT_EQ(item.inviterInitial, QStringLiteral("O"));
}

} // namespace
