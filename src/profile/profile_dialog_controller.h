#pragma once

#include "profile/form/profile_form_rules.h"
#include "profile/profile_shell_access.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>

#include <functional>
#include <optional>

namespace vesk {

class AuthRepository;
class TranslationService;

// The profile dialog's saves and avatar changes. Lives as long as the dialog; the dialog
// calls dismiss() when it closes, after which a late answer shows no toast.
class ProfileDialogController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProfileScreens")
    Q_PROPERTY(bool saving READ isSaving NOTIFY savingChanged)
    Q_PROPERTY(bool changingAvatar READ isChangingAvatar NOTIFY changingAvatarChanged)

public:
    // showToast gets an already translated text and whether it reports a success.
    ProfileDialogController(AuthRepository &repository, ProfileShellAccess shell,
                            const TranslationService &translations,
                            std::function<void(const QString &text, bool success)> showToast,
                            QObject *parent = nullptr);

    bool isSaving() const { return saving_; }
    bool isChangingAvatar() const { return avatarChanges_ > 0; }
    bool isOpen() const { return open_; }
    Q_INVOKABLE void dismiss() { open_ = false; }

    // Sends the values and, once the server has answered, hands the saved user to the shell
    // (the dialog open or not) and says so; answers that user, or none after a failure (shown
    // as a toast) or when the dialog closed meanwhile.
    QCoro::Task<std::optional<UserProfile>> saveProfile(ProfileSaveValues values);
    // Uploads a cropped picture given as a data address. The shell gets the new picture once
    // the server has it, whether the dialog is still open or not; the toasts need the dialog.
    QCoro::Task<> changeAvatar(QString dataAddress);
    Q_INVOKABLE void startAvatarChange(const QString &dataAddress);

Q_SIGNALS:
    void savingChanged();
    void changingAvatarChanged();

private:
    void toast(const char *key, bool success) const;
    void errorToast(std::exception_ptr error) const;

    AuthRepository &repository_;
    ProfileShellAccess shell_;
    const TranslationService &translations_;
    std::function<void(const QString &, bool)> showToast_;
    bool saving_ = false;
    int avatarChanges_ = 0;
    bool open_ = true;
};

} // namespace vesk
