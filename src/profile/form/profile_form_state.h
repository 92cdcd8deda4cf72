#pragma once

#include "profile/form/profile_form_rules.h"
#include "profile/profile_dialog_controller.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

namespace vesk {

// The profile form's values against its baseline, for the form's view: every change reports
// whether the form differs from the baseline and whether it may be saved; a save re-bases the
// form on the user the server answered with; cancel puts the baseline back.
class ProfileFormState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProfileScreens")
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY changed)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY changed)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString phone READ phone NOTIFY changed)
    Q_PROPERTY(QString bio READ bio WRITE setBio NOTIFY changed)
    // The birth date as a date-time at local midnight, or undefined.
    Q_PROPERTY(QVariant birthDateValue READ birthDateValue WRITE setBirthDateValue NOTIFY changed)
    Q_PROPERTY(QString gender READ gender WRITE setGender NOTIFY changed)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)
    Q_PROPERTY(bool isValid READ isValid NOTIFY changed)
    Q_PROPERTY(QString firstNameError READ firstNameError NOTIFY changed)
    Q_PROPERTY(QString lastNameError READ lastNameError NOTIFY changed)
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY changed)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    // The "undefined" gender choice is offered only while no gender is chosen.
    Q_PROPERTY(bool offersUndefinedGender READ offersUndefinedGender NOTIFY changed)

public:
    explicit ProfileFormState(QObject *parent = nullptr);

    // A user with another id replaces the baseline and the values; the same user (after a save
    // or an avatar change) leaves the edits alone.
    Q_INVOKABLE void loadUser(const vesk::UserProfile &user);

    QString firstName() const { return values_.firstName; }
    QString lastName() const { return values_.lastName; }
    QString username() const { return values_.username; }
    QString email() const { return values_.email; }
    QString phone() const { return values_.phone; }
    QString bio() const { return values_.bio; }
    QDate birthDate() const { return values_.birthDate.value_or(QDate()); }
    QString gender() const { return values_.gender; }
    void setFirstName(const QString &text);
    void setLastName(const QString &text);
    // Characters a user name may not hold are dropped.
    void setUsername(const QString &text);
    void setEmail(const QString &text);
    void setBio(const QString &text);
    void setBirthDate(const QDate &date);
    QVariant birthDateValue() const;
    void setBirthDateValue(const QVariant &value);
    void setGender(const QString &gender);

    bool hasChanges() const { return hasProfileChanges(values_, baseline_); }
    bool isValid() const { return isProfileFormValid(values_, baseline_); }
    QString firstNameError() const { return firstNameErrorKey(values_, hasChanges()); }
    QString lastNameError() const { return lastNameErrorKey(values_, hasChanges()); }
    QString usernameError() const { return usernameErrorKey(values_, baseline_, hasChanges()); }
    QString emailError() const { return emailErrorKey(values_); }
    bool offersUndefinedGender() const { return values_.gender.isEmpty(); }

    // The birth date as the form shows it, with the year, in a calendar (AppCalendarSystem's
    // value) and language; empty without a date.
    Q_INVOKABLE QString birthDateText(int calendar, const QString &language) const;

    const ProfileFormValues &values() const { return values_; }
    const ProfileFormValues &baseline() const { return baseline_; }

    Q_INVOKABLE void reset();
    // False when there is nothing valid to save or the save failed; the values stay then.
    QCoro::Task<bool> save(ProfileDialogController &controller);
    Q_INVOKABLE void startSave(vesk::ProfileDialogController *controller);

Q_SIGNALS:
    void changed();
    void saved(bool ok);

private:
    void apply(ProfileFormValues values);

    UserProfile user_;
    bool hasUser_ = false;
    ProfileFormValues baseline_;
    ProfileFormValues values_;
};

} // namespace vesk
