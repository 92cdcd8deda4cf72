// The profile form's rules: the baseline a user gives, the user-name filter, the errors and
// validity, change-then-revert, and what a save hands on and makes of the server's answer.

#include "profile/form/profile_form_rules.h"
#include "profile/form/profile_form_state.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace vesk;

namespace {

UserProfile userWith(const char *displayName, const char *first = "", const char *last = "")
{
    UserProfile user;
    user.id = QStringLiteral("u1");
    user.displayName = QString::fromUtf8(displayName);
    user.firstName = QString::fromUtf8(first);
    user.lastName = QString::fromUtf8(last);
    return user;
}

TEST(ProfileFormRules, NamesComeFromTheDisplayNameOnlyWhenBothAreMissing)
{
    const struct
    {
        UserProfile user;
        const char *first;
        const char *last;
    } cases[] = {
        {userWith(" Ali  Reza Karimi "), "Ali", "Reza Karimi"},
        {userWith("Sara"), "Sara", ""},
        {userWith("Display Name", " Sara ", ""), "Sara", ""},
        {userWith("", "", ""), "", ""},
    };
    for (const auto &c : cases) {
        const ProfileFormValues baseline = profileBaseline(c.user);
        EXPECT_EQ(baseline.firstName, QString::fromUtf8(c.first))
            << c.user.displayName.toStdString();
        EXPECT_EQ(baseline.lastName, QString::fromUtf8(c.last)) << c.user.displayName.toStdString();
    }
}

TEST(ProfileFormRules, BirthDateFallsBackToTheJalaliText)
{
    const struct
    {
        const char *jalali;
        std::optional<QDate> date;
    } cases[] = {
        {"1369/1/1", QDate(1990, 3, 21)},   {"1369-01-01", QDate(1990, 3, 21)},
        {"1369.12.29", QDate(1991, 3, 20)}, {"1369/01", std::nullopt},
        {"1369/aa/01", std::nullopt},       {"1369/13/01", std::nullopt},
        {"1369/07/31", std::nullopt},
    };
    for (const auto &c : cases) {
        UserProfile user = userWith("x");
        user.birthDateJalali = QString::fromLatin1(c.jalali);
        EXPECT_EQ(profileBaseline(user).birthDate, c.date) << c.jalali;
    }
    UserProfile both = userWith("x");
    both.birthDate = QDate(2001, 5, 6);
    both.birthDateJalali = QStringLiteral("1369/1/1");
    EXPECT_EQ(profileBaseline(both).birthDate, QDate(2001, 5, 6));
}

TEST(ProfileFormRules, UserNameFilterAndErrors)
{
    EXPECT_EQ(filterUsername(QStringLiteral("sa ra-_.9سارا!")), "sara_.9");

    ProfileFormValues baseline;
    baseline.firstName = QStringLiteral("Sara");
    baseline.lastName = QStringLiteral("A");
    baseline.username = QStringLiteral("sara");
    const struct
    {
        const char *typed;
        const char *baselineName;
        const char *error;
        bool valid;
    } cases[] = {
        {"", "sara", "user_profile.profile_tab.username_required", false},
        {"sa", "sara", "user_profile.profile_tab.username_invalid", false},
        {"s", "", "user_profile.profile_tab.username_invalid", false},
        {"", "", "", true},
        {"sar", "sara", "", true},
    };
    for (const auto &c : cases) {
        ProfileFormValues base = baseline;
        base.username = QString::fromLatin1(c.baselineName);
        ProfileFormValues values = base;
        values.username = QString::fromLatin1(c.typed);
        values.bio = QStringLiteral("changed");
        EXPECT_EQ(usernameErrorKey(values, base, true), QString::fromLatin1(c.error)) << c.typed;
        EXPECT_EQ(isProfileFormValid(values, base), c.valid) << c.typed;
        // Without changes no user-name error shows.
        EXPECT_EQ(usernameErrorKey(values, base, false), "") << c.typed;
    }
}

TEST(ProfileFormRules, EmailPattern)
{
    for (const char *ok : {"", "  ", "a@b.io", "first.last+tag@mail.example.com"})
        EXPECT_TRUE(isEmailAcceptable(QString::fromLatin1(ok))) << ok;
    for (const char *bad : {"a@b.c", "a@b", "@b.io", "a b@c.io", "a@b.i0"})
        EXPECT_FALSE(isEmailAcceptable(QString::fromLatin1(bad))) << bad;
}

TEST(ProfileFormState, ChangeThenRevertAndTheNameErrors)
{
    ProfileFormState form;
    form.loadUser(userWith("", "Sara", ""));
    EXPECT_FALSE(form.hasChanges());
    EXPECT_FALSE(form.isValid());
    // No last-name error before the first edit; from then on it shows.
    EXPECT_EQ(form.lastNameError(), "");
    form.setFirstName(QStringLiteral("Sarah"));
    EXPECT_TRUE(form.hasChanges());
    EXPECT_EQ(form.lastNameError(), "user_profile.profile_tab.last_name_required");
    form.setFirstName(QStringLiteral(" Sara "));
    EXPECT_FALSE(form.hasChanges());

    // A chosen gender drops the "undefined" choice; cancel brings it back.
    form.setGender(QStringLiteral("female"));
    EXPECT_FALSE(form.offersUndefinedGender());
    EXPECT_TRUE(form.hasChanges());
    form.setBirthDate(QDate(1990, 3, 21));
    form.reset();
    EXPECT_TRUE(form.offersUndefinedGender());
    EXPECT_FALSE(form.birthDate().isValid());
    EXPECT_FALSE(form.hasChanges());

    // The user-name field keeps only what a user name may hold.
    QSignalSpy changed(&form, &ProfileFormState::changed);
    form.setUsername(QStringLiteral("سارا"));
    EXPECT_EQ(form.username(), "");
    EXPECT_EQ(changed.count(), 1);
}

TEST(ProfileFormState, TheSameUserKeepsTheEditsAnotherReplacesThem)
{
    ProfileFormState form;
    UserProfile user = userWith("", "Sara", "Ahmadi");
    form.loadUser(user);
    form.setBio(QStringLiteral("hello"));
    user.avatarUrl = QStringLiteral("https://x/new.png");
    form.loadUser(user);
    EXPECT_EQ(form.bio(), "hello");
    UserProfile other = userWith("", "Reza", "K");
    other.id = QStringLiteral("u2");
    form.loadUser(other);
    EXPECT_EQ(form.firstName(), "Reza");
    EXPECT_EQ(form.bio(), "");
    EXPECT_FALSE(form.hasChanges());
}

TEST(ProfileFormRules, SaveValuesSendClearedEmailAndBioAsEmpty)
{
    UserProfile user = userWith("", "Sara", "Ahmadi");
    user.email = QStringLiteral("s@x.io");
    user.bio = QStringLiteral("old bio");
    user.jobTitle = QStringLiteral("Designer");
    const ProfileFormValues baseline = profileBaseline(user);
    EXPECT_FALSE(profileSaveValues(baseline, baseline, user).has_value());

    ProfileFormValues values = baseline;
    values.email = QStringLiteral("  ");
    values.bio = QString();
    values.lastName = QStringLiteral(" Ahmadi Nia ");
    const std::optional<ProfileSaveValues> save = profileSaveValues(values, baseline, user);
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(save->displayName, "Sara Ahmadi Nia");
    EXPECT_EQ(save->lastName, "Ahmadi Nia");
    EXPECT_EQ(save->email, "");
    EXPECT_EQ(save->bio, "");
    EXPECT_FALSE(save->username.has_value());
    EXPECT_FALSE(save->gender.has_value());
    EXPECT_EQ(save->jobTitle, "Designer");

    values.email = QStringLiteral("bad@mail");
    EXPECT_FALSE(profileSaveValues(values, baseline, user).has_value());
}

TEST(ProfileFormRules, SavedProfileTakesTheAnswerWhereItHasValues)
{
    UserProfile shell = userWith("Sara Ahmadi", "Sara", "Ahmadi");
    shell.avatarUrl = QStringLiteral("https://x/a.png");
    shell.isProfileComplete = true;
    shell.birthDateJalali = QStringLiteral("1369/01/01");
    UserProfile answer = userWith("Sara Nia", "Sara", "");
    answer.username = QStringLiteral("sara");
    ProfileSaveValues sent;
    sent.displayName = QStringLiteral("Sara Nia");
    sent.firstName = QStringLiteral("Sara");
    sent.lastName = QStringLiteral("Nia");
    sent.email = QStringLiteral("s@x.io");
    sent.bio = QString();
    sent.birthDate = QDate(1990, 3, 21);
    sent.gender = QStringLiteral("female");

    const UserProfile saved = savedProfile(shell, answer, sent);
    EXPECT_EQ(saved.displayName, "Sara Nia");
    EXPECT_EQ(saved.lastName, "Nia");
    EXPECT_EQ(saved.username, "sara");
    EXPECT_EQ(saved.email, "s@x.io");
    EXPECT_EQ(saved.avatarUrl, "https://x/a.png");
    EXPECT_EQ(saved.birthDate, QDate(1990, 3, 21));
    EXPECT_EQ(saved.gender, "female");
    EXPECT_EQ(saved.bio, "");
    EXPECT_TRUE(saved.isProfileComplete);
    EXPECT_EQ(saved.birthDateJalali, "1369/01/01");

    // Without a shell user the answer is the base.
    answer.avatarUrl = QStringLiteral("https://x/b.png");
    EXPECT_EQ(savedProfile(std::nullopt, answer, sent).avatarUrl, "https://x/b.png");
}

} // namespace
