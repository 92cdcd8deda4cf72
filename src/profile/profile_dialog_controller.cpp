#include "profile/profile_dialog_controller.h"

#include "core/auth/auth_repository.h"
#include "core/i18n/translation_service.h"
#include "core/network/error_mapping.h"

#include <QCoro/QCoroCore>
#include <QPointer>

#include <stdexcept>

namespace vesk {

ProfileDialogController::ProfileDialogController(
    AuthRepository &repository, ProfileShellAccess shell, const TranslationService &translations,
    std::function<void(const QString &, bool)> showToast, QObject *parent)
    : QObject(parent), repository_(repository), shell_(std::move(shell)),
      translations_(translations), showToast_(std::move(showToast))
{}

void ProfileDialogController::toast(const char *key, bool success) const
{
    if (open_ && showToast_)
        showToast_(translations_.translate(QString::fromLatin1(key)), success);
}

void ProfileDialogController::errorToast(std::exception_ptr error) const
{
    if (!open_ || !showToast_)
        return;
    QString message = mapErrorToMessage(error, translations_);
    const QString prefix = QStringLiteral("Exception: ");
    if (message.startsWith(prefix))
        message.remove(0, prefix.size());
    showToast_(message.trimmed(), false);
}

QCoro::Task<std::optional<UserProfile>>
ProfileDialogController::saveProfile(ProfileSaveValues values)
{
    saving_ = true;
    Q_EMIT savingChanged();
    QPointer<ProfileDialogController> self(this);
    // The shell's access outlives the dialog: the saved values reach it even when the dialog
    // (and this controller) went while the request was out.
    const ProfileShellAccess shell = shell_;
    ProfileUpdate update;
    update.firstName = values.firstName;
    update.lastName = values.lastName;
    update.username = values.username;
    update.email = values.email;
    update.birthDate = values.birthDate;
    update.bio = values.bio;
    update.gender = values.gender;
    std::optional<UserProfile> answer;
    std::exception_ptr failure;
    try {
        answer = co_await repository_.updateProfile(update);
    } catch (...) {
        failure = std::current_exception();
    }
    // The server and the cached user hold the new values now: so does the shell (its header),
    // whether the dialog is still open or not.
    std::optional<UserProfile> saved;
    if (!failure) {
        const std::optional<UserProfile> shellUser =
            shell.currentUser ? shell.currentUser() : std::nullopt;
        saved = savedProfile(shellUser, *answer, values);
        if (shell.updateCurrentUser)
            shell.updateCurrentUser(*saved);
    }
    if (!self)
        co_return std::nullopt;
    saving_ = false;
    Q_EMIT savingChanged();
    if (failure) {
        errorToast(failure);
        co_return std::nullopt;
    }
    if (!open_)
        co_return std::nullopt;
    toast("user_profile.profile_tab.saved_success", true);
    co_return saved;
}

QCoro::Task<> ProfileDialogController::changeAvatar(QString dataAddress)
{
    QPointer<ProfileDialogController> self(this);
    ++avatarChanges_;
    Q_EMIT changingAvatarChanged();
    // Copies of what the steps after the awaits need: the dialog may be gone by then.
    AuthRepository &repository = repository_;
    const ProfileShellAccess shell = shell_;
    std::exception_ptr failure;
    try {
        const qsizetype comma = dataAddress.lastIndexOf(QLatin1Char(','));
        const QByteArray encoded =
            (comma < 0 ? dataAddress : dataAddress.mid(comma + 1)).toLatin1();
        const auto decoded =
            QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.isEmpty())
            throw std::runtime_error("the picture is not valid Base64");
        const QString fileName = dataAddress.startsWith(QLatin1String("data:image/jpeg"))
                                     ? QStringLiteral("avatar.jpg")
                                     : QStringLiteral("avatar.png");
        const std::optional<UserProfile> before =
            shell.currentUser ? shell.currentUser() : std::nullopt;
        const QString oldAddress = before ? before->avatarUrl.trimmed() : QString();

        const QString uploaded = co_await repository.uploadAvatar(decoded.decoded, fileName);
        std::optional<UserProfile> next;
        if (uploaded.isEmpty()) {
            // The answer named no address: the server's own record says what the picture is.
            next = co_await repository.fetchCurrentProfile();
            if (!next)
                throw std::runtime_error("the new avatar could not be read back");
        } else {
            const std::optional<UserProfile> now =
                shell.currentUser ? shell.currentUser() : std::nullopt;
            if (now) {
                next = *now;
                next->avatarUrl = uploaded;
            } else if (shell.fetchUserProfile) {
                next = co_await shell.fetchUserProfile();
            }
        }
        if (next) {
            if (!oldAddress.isEmpty() && oldAddress != next->avatarUrl && shell.evictImage)
                shell.evictImage(oldAddress);
            if (shell.updateCurrentUser)
                shell.updateCurrentUser(*next);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    --avatarChanges_;
    Q_EMIT changingAvatarChanged();
    if (failure)
        errorToast(failure);
    else
        toast("user_profile.avatar_updated_success", true);
}

void ProfileDialogController::startAvatarChange(const QString &dataAddress)
{
    QCoro::connect(changeAvatar(dataAddress), this, [] {});
}

} // namespace vesk
