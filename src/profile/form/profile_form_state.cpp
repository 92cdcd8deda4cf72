/*
 * Holds the profile values being edited beside the baseline they started from and the user they
 * belong to. Setters copy the values, change one field and pass the copy to apply, which signals
 * only a real difference. loadUser comes first, since reset and save both work against the
 * baseline it sets. A successful save replaces user, baseline and values with the server's answer.
 */
#include "profile/form/profile_form_state.h"

#include "core/locale/date_formatting.h"
#include "profile/profile_dialog_controller.h"

#include <QCoro/QCoroCore>
#include <QPointer>

namespace vesk {

ProfileFormState::ProfileFormState(QObject *parent) : QObject(parent) {}

void ProfileFormState::loadUser(const UserProfile &user)
{
    // The same user arriving again refreshes user_ alone, so text being typed is not overwritten.
    // hasUser_ keeps the first load from matching the id of the default record.
    const bool sameUser = hasUser_ && user_.id == user.id;
    user_ = user;
    if (sameUser)
        return;
    hasUser_ = true;
    baseline_ = profileBaseline(user);
    apply(baseline_);
}

void ProfileFormState::apply(ProfileFormValues values)
{
    if (values == values_)
        return;
    values_ = std::move(values);
    Q_EMIT changed();
}

void ProfileFormState::setFirstName(const QString &text)
{
    ProfileFormValues next = values_;
    next.firstName = text;
    apply(next);
}

void ProfileFormState::setLastName(const QString &text)
{
    ProfileFormValues next = values_;
    next.lastName = text;
    apply(next);
}

void ProfileFormState::setUsername(const QString &text)
{
    ProfileFormValues next = values_;
    // With "abc" stored, typing "abc!" filters back to "abc"; apply would see no difference and
    // stay silent.
    next.username = filterUsername(text);
    // The field shows the filtered text even when the value itself did not change.
    if (next == values_ && text != values_.username)
        Q_EMIT changed();
    apply(next);
}

void ProfileFormState::setEmail(const QString &text)
{
    ProfileFormValues next = values_;
    next.email = text;
    apply(next);
}

void ProfileFormState::setBio(const QString &text)
{
    ProfileFormValues next = values_;
    next.bio = text;
    apply(next);
}

void ProfileFormState::setBirthDate(const QDate &date)
{
    ProfileFormValues next = values_;
    // An invalid date is stored as none, so it compares equal to a baseline without a birth date.
    next.birthDate = date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    apply(next);
}

void ProfileFormState::setGender(const QString &gender)
{
    ProfileFormValues next = values_;
    next.gender = gender;
    apply(next);
}

QVariant ProfileFormState::birthDateValue() const
{
    return values_.birthDate ? QVariant(values_.birthDate->startOfDay()) : QVariant();
}

void ProfileFormState::setBirthDateValue(const QVariant &value)
{
    // A value that converts to neither a date-time nor a date clears the birth date.
    const QDateTime dateTime = value.toDateTime();
    setBirthDate(dateTime.isValid() ? dateTime.date() : value.toDate());
}

QString ProfileFormState::birthDateText(int calendar, const QString &language) const
{
    if (!values_.birthDate)
        return {};
    AppDateFormat format;
    format.language = language;
    // The cast checks nothing: the number has to be a value of AppCalendarSystem.
    format.calendar = static_cast<AppCalendarSystem>(calendar);
    format.withYear = true;
    format.relative = false;
    return formatAppDate(values_.birthDate->startOfDay(), format);
}

void ProfileFormState::reset()
{
    apply(baseline_);
}

QCoro::Task<bool> ProfileFormState::save(ProfileDialogController &controller)
{
    const std::optional<ProfileSaveValues> values = profileSaveValues(values_, baseline_, user_);
    if (!values)
        co_return false;
    // Becomes null if the form is destroyed during the wait; members may be used only after
    // testing it. The controller is held by reference and has to outlive the call.
    QPointer<ProfileFormState> self(this);
    const std::optional<UserProfile> saved = co_await controller.saveProfile(*values);
    if (!self || !saved)
        co_return false;
    // The server's answer is the new baseline, so that the form and the server agree.
    user_ = *saved;
    baseline_ = profileBaseline(*saved);
    // Set directly, because apply would stay silent when the values are equal although the
    // baseline has changed.
    values_ = baseline_;
    Q_EMIT changed();
    co_return true;
}

void ProfileFormState::startSave(ProfileDialogController *controller)
{
    if (!controller)
        return;
    // The pointers are parameters, not captures: parameters are copied into the coroutine, while
    // captures would end with the lambda when startSave returns.
    auto run = [](QPointer<ProfileFormState> self,
                  QPointer<ProfileDialogController> controller) -> QCoro::Task<> {
        if (!self || !controller)
            co_return;
        const bool ok = co_await self->save(*controller);
        // Tested again because the form may have gone during the save. A form with nothing to save
        // also reports false here.
        if (self)
            Q_EMIT self->saved(ok);
    };
    QCoro::connect(run(QPointer<ProfileFormState>(this), controller), this, [] {});
}

} // namespace vesk
