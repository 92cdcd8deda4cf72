#pragma once

#include "ui_kit/input/time_of_day.h"

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QString>

#include <optional>

namespace vesk {

// The time picker's decisions: the hour and minute fields as typed, the values the dial shows,
// which face the dial shows, and whether the typed time may be confirmed. Typing and picking on
// the dial stay in step: a pick writes its field, an edit that reads as a valid value moves the
// dial. The fields accept anything; what does not read as a number in range only disables
// confirming.
class AppTimePickerState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The time the picker opens with, read when it starts.
    Q_PROPERTY(int initialHour MEMBER initialHour_ NOTIFY configurationChanged)
    Q_PROPERTY(int initialMinute MEMBER initialMinute_ NOTIFY configurationChanged)
    // The interface language: the fields write their numbers in its digits.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)

    Q_PROPERTY(
        vesk::AppTimePickerState::ViewMode viewMode READ viewMode WRITE setViewMode NOTIFY changed)
    Q_PROPERTY(QString hourText READ hourText NOTIFY changed)
    Q_PROPERTY(QString minuteText READ minuteText NOTIFY changed)
    // What the dial shows: the field's value when it reads, else the last valid one.
    Q_PROPERTY(int shownHour READ shownHour NOTIFY changed)
    Q_PROPERTY(int shownMinute READ shownMinute NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)

public:
    enum ViewMode
    {
        Hour,
        Minute
    };
    Q_ENUM(ViewMode)

    using QObject::QObject;

    void classBegin() override {}
    void componentComplete() override { start(); }
    // Takes the initial time: both fields written as two digits, the hour face shown.
    void start();

    QString language() const { return language_; }
    // Rewrites both fields in the new language's digits; what they read stays the same.
    void setLanguage(const QString &language);
    ViewMode viewMode() const { return viewMode_; }
    void setViewMode(ViewMode mode);
    QString hourText() const { return hourText_; }
    QString minuteText() const { return minuteText_; }
    int shownHour() const;
    int shownMinute() const;
    bool valid() const;

    // A field's text as a number: Persian and Arabic-Indic digits count as digits, blanks
    // around are ignored; anything else is no value.
    static std::optional<int> readField(const QString &text);

    // The user typed into a field.
    Q_INVOKABLE void editHour(const QString &text);
    Q_INVOKABLE void editMinute(const QString &text);
    // A pick on the dial: an hour pick writes the hour field and turns to the minute face.
    Q_INVOKABLE void setHour(int hour);
    Q_INVOKABLE void setMinute(int minute);
    // A key pressed on the dial; false when the dial has no use for it. The arrows step the
    // shown value (the hour face keeps showing hours), Enter on the hour face turns to minutes.
    Q_INVOKABLE bool dialKey(int key);
    // The typed time when it is valid; the confirm answer.
    Q_INVOKABLE QVariant result() const;

Q_SIGNALS:
    void configurationChanged();
    void changed();

private:
    void reread();
    // A picked value as a field shows it: two digits in the language's digits ("07", "۰۷").
    QString twoDigits(int value) const;

    int initialHour_ = 0;
    int initialMinute_ = 0;
    int hour_ = 0;
    int minute_ = 0;
    QString hourText_;
    QString minuteText_;
    QString language_ = QStringLiteral("fa");
    ViewMode viewMode_ = Hour;
};

} // namespace vesk
