#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// The small decisions of the sign-in screens, kept out of QML so that they are tested:
// what a field's text becomes, when the phone may be sent, how the resend countdown reads
// and how an error of the flow turns into a toast.
class SignInFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SignInFormat(QObject *parent = nullptr) : QObject(parent) {}
    static SignInFormat *create(QQmlEngine *, QJSEngine *) { return new SignInFormat; }

    // Trimmed, with Persian and Arabic-Indic digits turned into ASCII digits.
    Q_INVOKABLE static QString normalizeDigits(const QString &text);
    // An Iranian mobile number once blanks and "-" are gone: optional 0, then 9 and nine digits.
    Q_INVOKABLE static bool isValidPhone(const QString &phone);
    // Only the characters a user name may hold survive ("[a-zA-Z0-9_.]").
    Q_INVOKABLE static QString filterUserName(const QString &text);
    // The profile may be sent: first name, last name and user name each hold more than blanks.
    Q_INVOKABLE static bool isProfileFilled(const QString &firstName, const QString &lastName,
                                            const QString &userName);
    // Only ASCII digits of the code survive, at most six.
    Q_INVOKABLE static QString filterOtpCode(const QString &text);
    // "mm:ss" of the remaining seconds; negative counts as 0.
    Q_INVOKABLE static QString countdownText(int remainingSeconds);
    // Elapsed share of the countdown, 0..1; a total below 1 gives 1.
    Q_INVOKABLE static double resendProgress(int remainingSeconds, int totalSeconds);
    // The toast text of an error of the flow: trimmed, without a leading "Exception: ".
    Q_INVOKABLE static QString errorToastText(const QString &error);
    // Such a text that starts with "auth." or "errors." is a translation key.
    Q_INVOKABLE static bool isTranslationKey(const QString &text);
    // The phone as the screens echo it, in the language's digits and always left to right
    // (an isolate, so that a right-to-left line cannot move its "+" or its groups); the
    // country prefix only when asked for.
    Q_INVOKABLE static QString phoneEcho(const QString &phone, const QString &language,
                                         bool withPrefix);
    // Content key of a sign-in step (0 phone, 1 otp, 2 completeProfile).
    Q_INVOKABLE static QString stepKey(int step);
    Q_INVOKABLE static QString stepTitleKey(int step);
    Q_INVOKABLE static QString stepSubtitleKey(int step);
};

} // namespace vesk
