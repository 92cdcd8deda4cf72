#pragma once

#include "profile/form/profile_form_state.h"
#include "profile/logout_controller.h"
#include "profile/profile_dialog_controller.h"
#include "profile/profile_shell_access.h"
#include "profile/sessions/sessions_view_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace vesk {

class AuthRepository;
class TranslationService;

// The window's way into the profile screens: the sessions list kept for the window's life, and
// a controller and form for each profile dialog (owned by the dialog that asked for them).
class ProfileScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window's start")
    Q_PROPERTY(vesk::SessionsViewModel *sessions READ sessions CONSTANT)
    // The settings' calendar (shamsi, gregorian, lunar as 0, 1, 2) and the connection state,
    // which the window's start keeps current.
    Q_PROPERTY(int calendarSystem READ calendarSystem NOTIFY calendarSystemChanged)
    Q_PROPERTY(bool offline READ offline NOTIFY offlineChanged)
    // The shell's current user (a UserProfile), or nothing.
    Q_PROPERTY(QVariant user READ user NOTIFY userChanged)

public:
    ProfileScreens(AuthRepository &repository, ProfileShellAccess shell,
                   const TranslationService &translations,
                   std::function<void(const QString &text, bool success)> showToast,
                   QObject *parent = nullptr);

    SessionsViewModel *sessions() { return &sessions_; }
    const ProfileShellAccess &shell() const { return shell_; }

    Q_INVOKABLE vesk::ProfileDialogController *newDialogController(QObject *owner);
    Q_INVOKABLE vesk::ProfileFormState *newForm(QObject *owner);
    Q_INVOKABLE vesk::LogoutController *newLogout(QObject *owner);
    // The profile page header's geometry for a scroll position (ProfileHeaderGeometry's
    // fields by name).
    Q_INVOKABLE QVariantMap headerGeometry(double topInset, bool hasAvatar, bool narrow,
                                           double shrinkOffset) const;
    // The window's toast: a translated text, a success's look or an error's.
    Q_INVOKABLE void toast(const QString &text, bool success) const;

    int calendarSystem() const { return calendarSystem_; }
    void setCalendarSystem(int calendar);
    bool offline() const { return offline_; }
    void setOffline(bool offline);
    QVariant user() const;
    // Called whenever the shell's state changed.
    void shellChanged();

Q_SIGNALS:
    void calendarSystemChanged();
    void offlineChanged();
    void userChanged();

private:
    AuthRepository &repository_;
    ProfileShellAccess shell_;
    const TranslationService &translations_;
    std::function<void(const QString &, bool)> showToast_;
    SessionsViewModel sessions_;
    int calendarSystem_ = 0;
    bool offline_ = false;
    std::optional<UserProfile> lastUser_;
};

} // namespace vesk
