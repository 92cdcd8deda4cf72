#include "profile/profile_screens.h"

#include "profile/page/profile_header_geometry.h"

namespace vesk {

ProfileScreens::ProfileScreens(AuthRepository &repository, ProfileShellAccess shell,
                               const TranslationService &translations,
                               std::function<void(const QString &, bool)> showToast,
                               QObject *parent)
    : QObject(parent), repository_(repository), shell_(std::move(shell)),
      translations_(translations), showToast_(std::move(showToast)),
      sessions_(repository, translations)
{}

ProfileDialogController *ProfileScreens::newDialogController(QObject *owner)
{
    return new ProfileDialogController(repository_, shell_, translations_, showToast_,
                                       owner ? owner : this);
}

ProfileFormState *ProfileScreens::newForm(QObject *owner)
{
    return new ProfileFormState(owner ? owner : this);
}

LogoutController *ProfileScreens::newLogout(QObject *owner)
{
    return new LogoutController(shell_, owner ? owner : this);
}

QVariant ProfileScreens::user() const
{
    const std::optional<UserProfile> current =
        shell_.currentUser ? shell_.currentUser() : std::nullopt;
    return current ? QVariant::fromValue(*current) : QVariant();
}

void ProfileScreens::shellChanged()
{
    const std::optional<UserProfile> current =
        shell_.currentUser ? shell_.currentUser() : std::nullopt;
    // Profiles compare by id; a changed field of the same user counts as a change too.
    const auto same = [](const std::optional<UserProfile> &a, const std::optional<UserProfile> &b) {
        if (a.has_value() != b.has_value())
            return false;
        if (!a)
            return true;
        return a->id == b->id && a->displayName == b->displayName && a->email == b->email &&
               a->phone == b->phone && a->avatarUrl == b->avatarUrl &&
               a->firstName == b->firstName && a->lastName == b->lastName &&
               a->username == b->username && a->birthDate == b->birthDate &&
               a->gender == b->gender && a->bio == b->bio && a->jobTitle == b->jobTitle;
    };
    if (same(current, lastUser_))
        return;
    lastUser_ = current;
    Q_EMIT userChanged();
}

QVariantMap ProfileScreens::headerGeometry(double topInset, bool hasAvatar, bool narrow,
                                           double shrinkOffset) const
{
    const ProfileHeaderGeometry g =
        profileHeaderGeometry(topInset, hasAvatar, narrow, shrinkOffset);
    return {{QStringLiteral("minExtent"), g.minExtent},
            {QStringLiteral("maxExtent"), g.maxExtent},
            {QStringLiteral("progress"), g.progress},
            {QStringLiteral("cornerRadius"), g.cornerRadius},
            {QStringLiteral("bar"), g.bar},
            {QStringLiteral("content"), g.content},
            {QStringLiteral("backdropOpacity"), g.backdropOpacity},
            {QStringLiteral("backdropScale"), g.backdropScale},
            {QStringLiteral("chip"), g.chip},
            {QStringLiteral("chipScale"), g.chipScale}};
}

void ProfileScreens::toast(const QString &text, bool success) const
{
    if (showToast_)
        showToast_(text, success);
}

void ProfileScreens::setCalendarSystem(int calendar)
{
    if (calendar == calendarSystem_)
        return;
    calendarSystem_ = calendar;
    Q_EMIT calendarSystemChanged();
}

void ProfileScreens::setOffline(bool offline)
{
    if (offline == offline_)
        return;
    offline_ = offline;
    Q_EMIT offlineChanged();
}

} // namespace vesk
