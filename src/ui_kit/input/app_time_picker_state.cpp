/*
 * Keeps a time's hour and minute twice: as field text, which may be unreadable during typing, and
 * as the last good number. Edits go through reread(), which takes over a number only when its text
 * is in range; dial moves set the number and rewrite the text. valid() and result() judge the text
 * alone, while the shown values fall back to the last good number.
 */
#include "app_time_picker_state.h"

#include "core/locale/persian_digits.h"
#include "ui_kit/layout/clock_dial_geometry.h"

namespace vesk {

namespace {

std::optional<int> inRange(const QString &text, int last)
{
    const auto value = AppTimePickerState::readField(text);
    if (value && *value >= 0 && *value <= last)
        return value;
    return std::nullopt;
}

int wrapped(int value, int count)
{
    // The remainder of a negative value is negative in C++, hence the second step: -1 of 24 gives
    // (-1 + 24) % 24 = 23.
    return ((value % count) + count) % count;
}

} // namespace

QString AppTimePickerState::twoDigits(int value) const
{
    return localDigits(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')), language_);
}

void AppTimePickerState::setLanguage(const QString &language)
{
    if (language == language_)
        return;
    language_ = language;
    // Converts the text as typed instead of rewriting it from hour_, which would discard an
    // unfinished entry.
    hourText_ = localDigits(hourText_, language_);
    minuteText_ = localDigits(minuteText_, language_);
    Q_EMIT changed();
}

void AppTimePickerState::start()
{
    hour_ = wrapped(initialHour_, 24);
    minute_ = wrapped(initialMinute_, 60);
    hourText_ = twoDigits(hour_);
    minuteText_ = twoDigits(minute_);
    viewMode_ = Hour;
    Q_EMIT changed();
}

void AppTimePickerState::setViewMode(ViewMode mode)
{
    if (mode == viewMode_)
        return;
    viewMode_ = mode;
    Q_EMIT changed();
}

std::optional<int> AppTimePickerState::readField(const QString &text)
{
    const QString latin = toLatinDigits(text).trimmed();
    bool ok = false;
    const int value = latin.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

int AppTimePickerState::shownHour() const
{
    return inRange(hourText_, 23).value_or(hour_);
}

int AppTimePickerState::shownMinute() const
{
    return inRange(minuteText_, 59).value_or(minute_);
}

bool AppTimePickerState::valid() const
{
    return inRange(hourText_, 23) && inRange(minuteText_, 59);
}

// The texts are left alone, so a typed "7" does not become "07" under the caret. The signal goes
// out even for unreadable text, because valid() may have changed.
void AppTimePickerState::reread()
{
    if (const auto hour = inRange(hourText_, 23))
        hour_ = *hour;
    if (const auto minute = inRange(minuteText_, 59))
        minute_ = *minute;
    Q_EMIT changed();
}

void AppTimePickerState::editHour(const QString &text)
{
    hourText_ = text;
    reread();
}

void AppTimePickerState::editMinute(const QString &text)
{
    minuteText_ = text;
    reread();
}

void AppTimePickerState::setHour(int hour)
{
    hour_ = wrapped(hour, 24);
    hourText_ = twoDigits(hour_);
    viewMode_ = Minute;
    Q_EMIT changed();
}

void AppTimePickerState::setMinute(int minute)
{
    minute_ = wrapped(minute, 60);
    minuteText_ = twoDigits(minute_);
    Q_EMIT changed();
}

bool AppTimePickerState::dialKey(int key)
{
    if (viewMode_ == Hour && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        setViewMode(Minute);
        return true;
    }
    const int step = ClockDialGeometry::keyStep(key, viewMode_ == Minute);
    if (step == 0)
        return false;
    if (viewMode_ == Hour) {
        // Does not use setHour(), which would switch to the minutes after the first step.
        hour_ = wrapped(shownHour() + step, 24);
        hourText_ = twoDigits(hour_);
        Q_EMIT changed();
    } else {
        // Minutes wrap without touching the hour: one step on from 59 gives 0.
        setMinute(shownMinute() + step);
    }
    return true;
}

QVariant AppTimePickerState::result() const
{
    const auto hour = inRange(hourText_, 23);
    const auto minute = inRange(minuteText_, 59);
    if (!hour || !minute)
        return {};
    return QVariant::fromValue(TimeOfDay{*hour, *minute});
}

} // namespace vesk
