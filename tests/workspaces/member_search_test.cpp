/*
 * Checks how people are found, filtered, shown and picked. Plain value checks of the exclusions,
 * row texts, picked text and role choices come first; after them a fixture drives one search state
 * through a text controller against the fixture's server. Text set on the controller leads, after
 * a pause, to a request through the directory, and the answer fills the results, the highlight and
 * the list. Those tests share an order: attach directory, controller and focus, set a text, wait
 * for the state, then read it. Requests are counted as well, so a test can show that none was
 * made.
 */
#include "core/network/cancel_token.h"
#include "workspaces/member_exclusion.h"
#include "workspaces/member_search_state.h"
#include "workspaces/people_directory.h"
#include "workspaces/user_row_look.h"
#include "workspaces/workspace_role_choices.h"

#include "data/shell_repository_fixture.h"
#include "support/captured_log.h"

#include <QSignalSpy>
#include <QTest>

using namespace vesk;
using namespace vesk::test;

namespace {

// All six arguments have the same type, so a swapped pair still compiles: the order is id, display
// name, full name, handle, identifier, phone. They are read as UTF-8, and an empty string leaves
// the field empty.
UserLookupResult person(const char *id, const char *displayName, const char *fullName,
                        const char *handle, const char *identifier, const char *phone)
{
    UserLookupResult p;
    p.id = QString::fromUtf8(id);
    p.rawDisplayName = QString::fromUtf8(displayName);
    p.fullName = QString::fromUtf8(fullName);
    p.usernameHandle = QString::fromUtf8(handle);
    p.identifier = QString::fromUtf8(identifier);
    p.phone = QString::fromUtf8(phone);
    return p;
}

} // namespace

TEST(MemberExclusion, EntriesNameAPersonByAnyOfItsFields)
{
    // The phone is stored in its international form, while most number entries below are written
    // the national way.
    const UserLookupResult reza =
        person("u1", "Reza Karimi", "Reza K", "reza", "reza.k", "+989121111111");
    struct Case
    {
        const char *entry;
        bool excluded;
    };
    // Blanks around an entry, letter case and at signs do not count, wherever the sign stands.
    // Numbers agree by their last ten digits: "+989121111111" and "09121111111" both end in
    // 9121111111. "121111111" is a true ending but has nine digits, and "0912111111" has ten that
    // differ from those of the stored number.
    const Case cases[] = {
        {"u1", true},
        {" REZA.K ", true},
        {"reza karimi", true},
        {"Reza K", true},
        {"@Reza", true},
        {"r@eza", true},
        // The same number with the leading zero, spaced, or in Persian digits.
        {"09121111111", true},
        {"0912 111 1111", true},
        {"۰۹۱۲۱۱۱۱۱۱۱", true},
        {"9121111111", true},
        // Fewer than ten digits are never compared by their ending.
        {"121111111", false},
        {"0912111111", false},
        {"@", false},
        {"", false},
        {"rez", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MemberExclusion::matches(reza, QString::fromUtf8(c.entry)), c.excluded)
            << c.entry;

    // A person's empty fields match nothing, a blank entry included.
    const UserLookupResult bare = person("u2", "", "", "", "", "");
    EXPECT_FALSE(MemberExclusion::matchesAny(bare, {"", " ", "@"}));
    // The number removes reza and leaves bare, who has no phone to compare with it.
    EXPECT_EQ(MemberExclusion::without({reza, bare}, {"09121111111"}),
              QList<UserLookupResult>{bare});
}

TEST(UserRowLook, NameAndDetails)
{
    struct Case
    {
        UserLookupResult person;
        const char *name, *first, *second;
        bool separated;
    };
    // The name is the trimmed display name, then the full name, then the handle form. The first
    // detail is the handle, or the identifier when there is no handle; the second is the phone
    // unless it repeats the first. A separator needs both details, so the last row, with a phone
    // alone, has none.
    const Case cases[] = {
        {person("u1", " Reza ", "Reza Karimi", "reza", "", "0912"), "Reza", "@reza", "0912", true},
        {person("u1", " ", " Reza Karimi ", "reza", "", ""), "Reza Karimi", "@reza", "", false},
        // Without names the handle form of the display name.
        {person("u1", "", "", "omid", "", ""), "@omid", "@omid", "", false},
        // An identifier that is the phone number shows once.
        {person("u1", "Nima", "", "", "09125555555", "09125555555"), "Nima", "@09125555555", "",
         false},
        {person("u1", "Nima", "", "", "", "09125555555"), "Nima", "", "09125555555", false},
    };
    for (const Case &c : cases) {
        const UserRowLook look = UserRowLook::of(c.person);
        EXPECT_EQ(look.name, QString::fromUtf8(c.name));
        EXPECT_EQ(look.firstDetail, QString::fromUtf8(c.first)) << c.name;
        EXPECT_EQ(look.secondDetail, QString::fromUtf8(c.second)) << c.name;
        EXPECT_EQ(look.separated(), c.separated) << c.name;
    }
    // The row shows "@omid" as the name, while the avatar is given the same word without its sign.
    EXPECT_EQ(UserRowLook::of(person("u1", "", "", "omid", "", "")).avatarName(), "omid");
}

TEST(MemberSearch, APickWritesTheHandleOnlyAfterAnAt)
{
    const UserLookupResult reza = person("u1", "Reza Karimi", "", "reza", "", "");
    // Without a handle there is nothing to write after an at sign, so even "@09" ends in the
    // display name.
    const UserLookupResult nameless = person("u2", "Nima", "", "", "", "0912");
    // The blank in front of the at sign does not hide it.
    EXPECT_EQ(MemberSearchState::pickedText(" @re", reza), "@reza");
    EXPECT_EQ(MemberSearchState::pickedText("re", reza), "Reza Karimi");
    EXPECT_EQ(MemberSearchState::pickedText("@09", nameless), "Nima");
}

TEST(WorkspaceRoleChoices, RolesInOrderWithCaptionsIconsAndACompactTrigger)
{
    const WorkspaceRoleChoices choices;
    // The list holds plain ints in QVariants, so the expected roles are cast to int; their order
    // is part of the comparison.
    EXPECT_EQ(choices.roles(),
              (QVariantList{int(WorkspaceRoleChoices::Manager), int(WorkspaceRoleChoices::Member),
                            int(WorkspaceRoleChoices::Guest)}));
    EXPECT_EQ(choices.labelKey(WorkspaceRoleChoices::Manager),
              "workspace.members_tab.role_manager");
    EXPECT_EQ(choices.labelKey(WorkspaceRoleChoices::Guest), "workspace.members_tab.role_guest");
    EXPECT_EQ(choices.iconAsset(WorkspaceRoleChoices::Member),
              "assets/icons/common/users_outline.svg");
    // The limit is inclusive: 26 still gives the compact look, and 26.5 already gives the regular
    // one.
    const WorkspaceRoleTriggerLook compact = choices.triggerLook(26);
    EXPECT_TRUE(compact.compact);
    EXPECT_EQ(compact.fontSize, 10);
    EXPECT_EQ(compact.arrowSize, 9);
    EXPECT_EQ(compact.horizontalPadding, 8);
    const WorkspaceRoleTriggerLook regular = choices.triggerLook(26.5);
    EXPECT_FALSE(regular.compact);
    EXPECT_EQ(regular.fontSize, 12);
    EXPECT_EQ(regular.arrowSize, 11);
    EXPECT_EQ(regular.horizontalPadding, 10);
}

// The member search field's state over the shell repository and the stand-in backend.
class MemberSearchTest : public ShellRepositoryTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the directory is built on its repository.
        ShellRepositoryTest::SetUp();
        directory = std::make_unique<PeopleDirectory>(*repository);
        state.setDirectory(directory.get());
        state.setController(&text);
        // The list is shown for a focused field, so without this the listShown() checks would
        // fail.
        state.setFocused(true);
    }

    // Types the text a character at a time, as fast as the event loop allows.
    void type(const QString &typed)
    {
        // "rez" is set as "r", "re" and "rez". The first prefix replaces whatever the field held,
        // and an empty string sets nothing, so emptying the field takes text.clear().
        for (qsizetype i = 1; i <= typed.size(); ++i)
            text.setText(typed.left(i));
    }

    // Gives false when five seconds run out, so callers assert on it. An answer that names nobody
    // and a failed request settle too, because the results are not looked at.
    bool settle()
    {
        return QTest::qWaitFor([this] { return state.searched() && !state.loading(); }, 5000);
    }

    // Keeps the order of the results, so comparing with a list also checks which person comes
    // first.
    QStringList names() const
    {
        QStringList found;
        for (const UserLookupResult &p : state.results())
            found.append(p.displayName());
        return found;
    }

    // The count adds up over a test: a second search reads as 2, and a search that must not happen
    // leaves the old number.
    int searches() const { return server->callCount(QStringLiteral("users/")); }

    // The state is handed plain pointers to the directory and the controller. Members are
    // destroyed in reverse order, so it has to stay declared after both.
    std::unique_ptr<PeopleDirectory> directory;
    AppTextController text;
    MemberSearchState state;
};

TEST_F(MemberSearchTest, TypingSearchesOnce300MsAfterTheLastKeystroke)
{
    type("reza");
    // Still inside the 300 ms pause, so neither the prefixes nor the whole word may have been
    // sent.
    QTest::qWait(200);
    EXPECT_EQ(searches(), 0);
    EXPECT_FALSE(state.listShown());
    ASSERT_TRUE(settle());
    // The complete list of requests: the prefixes "r", "re" and "rez" led to none of their own.
    EXPECT_EQ(sent(), QStringList{"GET users/?q=reza"});
    EXPECT_EQ(names(), QStringList{"رضا کریمی"});
    EXPECT_EQ(state.highlightedIndex(), 0);
    EXPECT_TRUE(state.listShown());
    EXPECT_EQ(state.content(), MemberSearchState::Rows);

    // One character left: everything goes at once, without another request.
    text.setText(QStringLiteral("r"));
    EXPECT_EQ(state.resultCount(), 0);
    EXPECT_EQ(state.highlightedIndex(), -1);
    EXPECT_FALSE(state.listShown());
    EXPECT_FALSE(state.searched());
    // Longer than the pause, so a search for the single letter would have been counted by now.
    QTest::qWait(400);
    EXPECT_EQ(searches(), 1);
}

TEST_F(MemberSearchTest, FindsByNameHandleAndPhoneLeavingOutWhomTheCallerHas)
{
    struct Case
    {
        const char *typed;
        QStringList excluded;
        QStringList found;
    };
    const Case cases[] = {
        {"Maryam", {}, {"Maryam Sadeghi"}},
        {"rez", {}, {"رضا کریمی", "رضوان نوری"}},
        {"rez", {"@REZA"}, {"رضوان نوری"}},
        {"0912111", {}, {"رضا کریمی"}},
        // Stored as +98…, excluded by the number with its leading zero.
        {"nima", {"09125555555"}, {}},
        {"912555", {"+98 912 555 5555"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        text.clear();
        state.setExcludedIdentifiers(c.excluded);
        // The first prefix is one character long, which resets searched(), so settle() cannot
        // return on the answer to the previous case.
        type(QString::fromUtf8(c.typed));
        ASSERT_TRUE(settle());
        EXPECT_EQ(names(), c.found);
        // Nobody to offer, found or left out: the list closes.
        EXPECT_EQ(state.listShown(), !c.found.isEmpty());
    }
}

TEST_F(MemberSearchTest, AStaleAnswerIsDroppedAndItsRequestStopped)
{
    server->script(QStringLiteral("users/"),
                   {200, R"({"users": [{"id": "x", "display_name": "Late"}]})", 400});
    type("la");
    ASSERT_TRUE(QTest::qWaitFor([this] { return state.loading(); }, 2000));
    // A closed list stays closed until an answer names somebody.
    EXPECT_FALSE(state.listShown());
    EXPECT_EQ(state.content(), MemberSearchState::Placeholders);
    // Waits until the request has reached the server; otherwise the shorter text would merely
    // prevent a search instead of making its answer stale.
    ASSERT_TRUE(QTest::qWaitFor([this] { return searches() == 1; }, 2000));
    type("l");
    EXPECT_FALSE(state.loading());
    // Time for the late answer to come in. Were it still taken, the result count would be 1.
    QTest::qWait(600);
    EXPECT_EQ(state.resultCount(), 0);
    EXPECT_FALSE(state.listShown());
}

// A request still under way is stopped by a newer search, a too short text, a pick and the
// picker's end alike.
TEST_F(MemberSearchTest, TheRequestUnderWayIsStoppedWhenItsAnswerNoLongerCounts)
{
    // The directory as it is, keeping the token of every search.
    class RecordingDirectory : public PeopleDirectory
    {
    public:
        using PeopleDirectory::PeopleDirectory;
        QCoro::Task<std::optional<QList<UserLookupResult>>>
        find(QString workspaceId, QString query, std::shared_ptr<CancelToken> token) override
        {
            // Has to come before the token is moved into the base call, which would leave an empty
            // pointer to store.
            tokens.append(token);
            return PeopleDirectory::find(std::move(workspaceId), std::move(query),
                                         std::move(token));
        }
        // One token for each search, in order. Shared ownership keeps a token readable after the
        // picker that made it is gone.
        QList<std::shared_ptr<CancelToken>> tokens;
    };
    // The ways to end a request; each run of the loop goes through the same steps and differs in
    // this one.
    enum class Then
    {
        newerSearch,
        shortText,
        pick,
        end
    };
    for (const Then then : {Then::newerSearch, Then::shortText, Then::pick, Then::end}) {
        SCOPED_TRACE(int(then));
        RecordingDirectory recording{*repository};
        // On the heap so that the last run can destroy it in the middle of a request while the
        // recorded tokens remain.
        auto picker = std::make_unique<MemberSearchState>();
        AppTextController field;
        picker->setDirectory(&recording);
        picker->setController(&field);
        picker->setFocused(true);
        field.setText(QStringLiteral("rez"));
        // The first search must finish, because its two rows are what pick(0) chooses from later.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->loading() && picker->searched(); }));
        ASSERT_EQ(picker->resultCount(), 2);
        ASSERT_EQ(recording.tokens.size(), 1);
        // A finished search has nothing left to stop.
        EXPECT_FALSE(recording.tokens.first()->isCancelled());

        server->script(QStringLiteral("users/"),
                       {200, R"({"users": [{"id": "x", "display_name": "Late"}]})", 1500});
        field.setText(QStringLiteral("reza"));
        // A second token means that the pause is over and the search has begun, so there is
        // something to stop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return recording.tokens.size() == 2; }, 3000));
        const std::shared_ptr<CancelToken> held = recording.tokens.last();
        // Shows that the cancellation found below comes from the step in between.
        EXPECT_FALSE(held->isCancelled());
        if (then == Then::newerSearch)
            field.setText(QStringLiteral("rezv"));
        else if (then == Then::shortText)
            field.setText(QStringLiteral("r"));
        else if (then == Then::pick)
            picker->pick(0);
        else
            picker.reset();
        // A newer search begins after its own pause, so this run waits for the third token. The
        // other three must have cancelled by the time their call returns.
        if (then == Then::newerSearch) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return recording.tokens.size() == 3; }, 3000));
        }
        EXPECT_TRUE(held->isCancelled());
        // The next run begins with a search that needs the two stored people, not the scripted
        // one.
        server->clearScripts();
        // The picker is null after the run that ends it.
        if (picker) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->loading(); }, 3000));
        }
    }
}

TEST_F(MemberSearchTest, ArrowsWrapAndEnterPicksWithoutSearchingAgain)
{
    QSignalSpy picks(&state, &MemberSearchState::picked);
    type("rez");
    ASSERT_TRUE(settle());
    ASSERT_EQ(state.resultCount(), 2);
    // From row 0 of two, Up wraps to row 1, and Down from there wraps back to row 0.
    EXPECT_TRUE(state.handleKey(Qt::Key_Up));
    EXPECT_EQ(state.highlightedIndex(), 1);
    EXPECT_TRUE(state.handleKey(Qt::Key_Down));
    EXPECT_EQ(state.highlightedIndex(), 0);
    EXPECT_FALSE(state.handleKey(Qt::Key_A));
    // Puts the highlight on row 1, so the pick shows that Return takes the highlighted row and not
    // the first.
    EXPECT_TRUE(state.handleKey(Qt::Key_Up));
    EXPECT_TRUE(state.handleKey(Qt::Key_Return));

    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0][0].value<UserLookupResult>().id, QString::fromLatin1(Store::kRezvanId));
    EXPECT_EQ(text.text(), "رضوان نوری");
    EXPECT_EQ(state.resultCount(), 0);
    EXPECT_FALSE(state.listShown());
    // The pick has just changed the field's text, which would normally start a search; after 400
    // ms there is still none.
    QTest::qWait(400);
    EXPECT_EQ(searches(), 1);

    // With the list closed the keys are the field's; Escape always is.
    EXPECT_FALSE(state.handleKey(Qt::Key_Down));
    text.setText(QStringLiteral("@rez"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return searches() == 2 && !state.loading(); }, 3000));
    EXPECT_FALSE(state.handleKey(Qt::Key_Escape));
    EXPECT_FALSE(state.listShown());
    // Escape closed the list but kept its rows, so row 0 can still be picked. The text begins with
    // an at sign, so the handle is written.
    state.pick(0);
    EXPECT_EQ(text.text(), "@reza");
}

TEST_F(MemberSearchTest, NewExclusionsFilterTheShownPeople)
{
    type("rez");
    ASSERT_TRUE(settle());
    // Moves the highlight to the row that the next exclusion removes, so it has to fall back to
    // row 0.
    EXPECT_TRUE(state.handleKey(Qt::Key_Down));
    ASSERT_EQ(state.highlightedIndex(), 1);
    state.setExcludedIdentifiers({"rezvan"});
    EXPECT_EQ(names(), QStringList{"رضا کریمی"});
    EXPECT_EQ(state.highlightedIndex(), 0);
    // Each call replaces the earlier exclusions, so "rezvan" is given again. The rows already held
    // are filtered at once, with no search to wait for.
    state.setExcludedIdentifiers({"rezvan", QString::fromLatin1(Store::kRezaId)});
    EXPECT_EQ(state.resultCount(), 0);
    EXPECT_EQ(state.highlightedIndex(), -1);
    // A search was made: the list stays, saying nobody is left.
    EXPECT_TRUE(state.listShown());
    EXPECT_EQ(state.content(), MemberSearchState::NoPeople);
}

TEST_F(MemberSearchTest, FocusOpensAndClosesTheList)
{
    type("rez");
    ASSERT_TRUE(settle());
    state.setFocused(false);
    EXPECT_TRUE(state.listShown()) << "a click on a row first takes the focus away";
    // The list closes a moment after the focus is lost, so the event loop has to run before the
    // check.
    QTest::qWait(20);
    EXPECT_FALSE(state.listShown());
    // The rows were kept, so focus alone brings the list back without new typing.
    state.setFocused(true);
    EXPECT_TRUE(state.listShown());
}

TEST_F(MemberSearchTest, WorkspaceMembersAreSearchedInTheWorkspace)
{
    // With a workspace set, the search goes to that workspace's address instead of "users/". It is
    // set before typing so that the one request already uses it.
    state.setWorkspaceId(own());
    type("rez");
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent(),
              QStringList{"GET businesses/" + own() + "/projects/selectable-members/?q=rez"});
}

// What is typed can be a phone number: it reaches no log line, failures included.
TEST_F(MemberSearchTest, WhatIsTypedIsNeverLogged)
{
    const auto sink = std::make_shared<CapturedLog>();
    const int handle = LogFacility::instance().addSink(sink);
    // Makes the first search fail, so that the lines written about a failure are checked too.
    failNext(QStringLiteral("users/"));
    type("09121111111");
    ASSERT_TRUE(settle());
    type("09121111111 ");
    QTest::qWait(400);
    // The sink is taken out before its records are read, so nothing is added during the loop.
    LogFacility::instance().removeSink(handle);
    // Looks for the beginning of the number, so a line holding just a part of what was typed is
    // caught as well.
    for (const LogRecord &record : sink->records)
        EXPECT_FALSE(record.message.contains(QStringLiteral("0912111")) ||
                     record.error.contains(QStringLiteral("0912111")))
            << record.message.toStdString() << " / " << record.error.toStdString();
    EXPECT_FALSE(logger->allText().contains(QStringLiteral("0912111")));
    // Without a single record the loop above would pass without having checked anything.
    EXPECT_FALSE(sink->records.empty());
}
