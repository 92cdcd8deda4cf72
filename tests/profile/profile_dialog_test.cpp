// The profile dialog's save and avatar change over the stand-in: what reaches the server, when
// the shell's user changes, and which toasts show while the dialog is open or after it closed.

#include "profile/profile_network_fixture.h"

#include "core/records/record_read_hooks.h"
#include "profile/form/profile_form_state.h"
#include "profile/profile_dialog_controller.h"
#include "support/scribbled.h"

#include <QJsonDocument>

using namespace vesk;
using namespace vesk::test;

namespace {

// A 1×1 PNG.
const char *kPngData =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4"
    "2mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

class ProfileDialogTest : public ProfileNetworkTest
{
protected:
    void SetUp() override
    {
        ProfileNetworkTest::SetUp();
        recordReadHooks().resolveMediaUrl = [this](const QString &path) {
            return path.startsWith(QLatin1Char('/')) ? server.baseAddress() + path : path;
        };
        shellUser = runTask(repository->fetchCurrentProfile());
        ASSERT_TRUE(shellUser.has_value());
        server.resetCounters();
    }

    void TearDown() override
    {
        recordReadHooks().resolveMediaUrl = nullptr;
        ProfileNetworkTest::TearDown();
    }

    ProfileShellAccess shell()
    {
        ProfileShellAccess access;
        access.currentUser = [this] { return shellUser; };
        access.updateCurrentUser = [this](const UserProfile &user) {
            shellUser = user;
            ++updates;
        };
        access.evictImage = [this](const QString &address) { evicted << address; };
        access.fetchUserProfile = [this]() -> QCoro::Task<UserProfile> {
            ++shellFetches;
            const std::optional<UserProfile> user = co_await repository->fetchCurrentProfile();
            co_return user.value();
        };
        return access;
    }

    std::unique_ptr<ProfileDialogController> makeController()
    {
        return std::make_unique<ProfileDialogController>(
            *repository, shell(), translations, [this](const QString &text, bool success) {
                toasts << (success ? "ok:" : "error:") + text;
            });
    }

    QJsonObject lastBody(const QString &method) const
    {
        for (qsizetype i = server.requests().size() - 1; i >= 0; --i)
            if (server.requests().at(i).method == method)
                return QJsonDocument::fromJson(server.requests().at(i).body).object();
        return {};
    }

    std::optional<UserProfile> shellUser;
    int updates = 0;
    int shellFetches = 0;
    QStringList evicted;
    QStringList toasts;
};

TEST_F(ProfileDialogTest, SaveSendsClearedValuesAndRebasesOnTheAnswer)
{
    auto controller = makeController();
    ProfileFormState form;
    form.loadUser(*shellUser);
    ASSERT_FALSE(form.email().isEmpty());
    form.setEmail(QString());
    form.setBio(QStringLiteral("  "));
    form.setLastName(QStringLiteral("احمدی نیا"));
    form.setBirthDate(QDate(1991, 4, 2));

    auto saving = form.save(*controller);
    EXPECT_TRUE(controller->isSaving());
    EXPECT_EQ(updates, 0);
    ASSERT_TRUE(runTask(std::move(saving)));
    EXPECT_FALSE(controller->isSaving());

    const QJsonObject body = lastBody(QStringLiteral("PATCH"));
    EXPECT_EQ(body.value(QLatin1String("email")), QJsonValue(QString()));
    EXPECT_EQ(body.value(QLatin1String("about_me")), QJsonValue(QString()));
    EXPECT_EQ(body.value(QLatin1String("birth_date")).toString(), "1991-04-02");
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(shellUser->email, "");
    EXPECT_EQ(shellUser->lastName, "احمدی نیا");
    EXPECT_EQ(toasts, QStringList({"ok:" + tr("user_profile.profile_tab.saved_success")}));
    // The form now agrees with the server: nothing left to save.
    EXPECT_FALSE(form.hasChanges());
    EXPECT_EQ(form.email(), "");
    // And the server keeps the cleared e-mail.
    EXPECT_EQ(runTask(repository->fetchCurrentProfile())->email, "");
}

TEST_F(ProfileDialogTest, AFailedSaveKeepsTheEditsAndSaysWhy)
{
    auto controller = makeController();
    ProfileFormState form;
    form.loadUser(*shellUser);
    form.setUsername(QStringLiteral("taken"));
    server.script(QStringLiteral("auth/profile/"),
                  {.status = 400, .body = R"({"error":"این نام کاربری قبلاً گرفته شده است."})"});
    EXPECT_FALSE(runTask(form.save(*controller)));
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(form.hasChanges());
    EXPECT_EQ(form.username(), "taken");
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.first().startsWith("error:"));
    EXPECT_FALSE(controller->isSaving());
}

// The server and the cached user have the new name: so does the shell's header, though the
// dialog (or its controller) went meanwhile; only the toast needs the dialog.
TEST_F(ProfileDialogTest, ASaveThatEndsAfterTheDialogClosedStillReachesTheShell)
{
    auto controller = makeController();
    ProfileFormState form;
    form.loadUser(*shellUser);
    form.setFirstName(QStringLiteral("Sarah"));
    server.script(QStringLiteral("auth/profile/"), {.delayMs = 100, .passThrough = true});
    auto saving = form.save(*controller);
    controller->dismiss();
    EXPECT_FALSE(runTask(std::move(saving)));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(shellUser->firstName, "Sarah");
    EXPECT_TRUE(toasts.isEmpty());

    server.script(QStringLiteral("auth/profile/"), {.delayMs = 100, .passThrough = true});
    auto second = controller->saveProfile(ProfileSaveValues{.firstName = QStringLiteral("Sara")});
    controller.reset();
    EXPECT_FALSE(runTask(std::move(second)).has_value());
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(shellUser->firstName, "Sara");
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(ProfileDialogTest, AvatarChangeUploadsEvictsAndUpdatesTheShell)
{
    auto controller = makeController();
    const QString old = shellUser->avatarUrl;
    ASSERT_FALSE(old.isEmpty());
    runTask(controller->changeAvatar(QString::fromLatin1(kPngData)));
    EXPECT_TRUE(server.requests().last().body.contains("filename=\"avatar.png\""));
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(shellUser->avatarUrl.startsWith(server.baseAddress() + "/media/avatars/upload-"));
    EXPECT_EQ(evicted, QStringList({old}));
    EXPECT_EQ(toasts, QStringList({"ok:" + tr("user_profile.avatar_updated_success")}));

    // A JPEG goes as "avatar.jpg".
    const QString jpeg = QString::fromLatin1(kPngData).replace("image/png", "image/jpeg");
    runTask(controller->changeAvatar(jpeg));
    EXPECT_TRUE(server.requests().last().body.contains("filename=\"avatar.jpg\""));
}

TEST_F(ProfileDialogTest, AvatarChangeEdges)
{
    auto controller = makeController();

    // Not Base64: an error toast, nothing sent.
    runTask(controller->changeAvatar(QStringLiteral("data:image/png;base64,@@@")));
    EXPECT_EQ(server.callCount(QStringLiteral("auth/avatar/")), 0);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.first().startsWith("error:"));
    toasts.clear();

    // No user in the shell: the user is read from the server after the upload; with no old
    // address nothing is evicted.
    shellUser.reset();
    runTask(controller->changeAvatar(QString::fromLatin1(kPngData)));
    EXPECT_EQ(shellFetches, 1);
    ASSERT_TRUE(shellUser.has_value());
    EXPECT_TRUE(shellUser->avatarUrl.contains("/media/avatars/upload-"));
    EXPECT_TRUE(evicted.isEmpty());

    // An answer without an address: the profile is read again instead of storing an empty one.
    const QString kept = shellUser->avatarUrl;
    server.resetCounters();
    server.script(QStringLiteral("auth/avatar/"), {.body = R"({"ok":true})"});
    runTask(controller->changeAvatar(QString::fromLatin1(kPngData)));
    EXPECT_EQ(server.callCount(QStringLiteral("auth/profile/")), 1);
    EXPECT_EQ(shellUser->avatarUrl, kept);
    EXPECT_TRUE(evicted.isEmpty());
}

TEST_F(ProfileDialogTest, AnAvatarUploadReachesTheShellAfterTheDialogClosed)
{
    auto controller = makeController();
    server.script(QStringLiteral("auth/avatar/"), {.delayMs = 100, .passThrough = true});
    auto change = controller->changeAvatar(QString::fromLatin1(kPngData));
    controller->dismiss();
    runTask(std::move(change));
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(shellUser->avatarUrl.contains("/media/avatars/upload-"));
    EXPECT_TRUE(toasts.isEmpty());

    // Even when the controller itself is gone by then.
    server.script(QStringLiteral("auth/avatar/"), {.delayMs = 100, .passThrough = true});
    auto second = controller->changeAvatar(QString::fromLatin1(kPngData));
    controller.reset();
    runTask(std::move(second));
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(toasts.isEmpty());
}

// The window that owns the repository and the shell closes while the upload is out: whatever
// the answer, nothing of that window is used again (the repository says it went), and the
// shell is not touched.
TEST_F(ProfileDialogTest, AnAvatarUploadWhoseWindowClosedTouchesNothingOfIt)
{
    struct Case
    {
        const char *name;
        QByteArray body;
    };
    const Case cases[] = {
        {"an answer without an address", R"({"ok":true})"},
        {"an answer with one", R"({"avatar_url":"/media/avatars/late.png"})"},
    };
    for (const Case &c : cases) {
        Scribbled<DioAuthRepository> closing(*client, storage, cache, *connectivity, translations);
        auto controller = std::make_unique<ProfileDialogController>(*closing, shell(), translations,
                                                                    [](const QString &, bool) {});
        server.resetCounters();
        server.script(QStringLiteral("auth/avatar/"), {.body = c.body, .delayMs = 100});
        auto change = controller->changeAvatar(QString::fromLatin1(kPngData));
        controller->dismiss();
        closing.reset();
        runTask(std::move(change));
        EXPECT_EQ(server.callCount(QStringLiteral("auth/profile/")), 0) << c.name;
        EXPECT_EQ(updates, 0) << c.name;
        EXPECT_EQ(shellFetches, 0) << c.name;
    }
}

} // namespace
