#pragma once

#include "ui_kit/images/avatar_image_source.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <QVariantMap>

namespace vesk {

class ShamsiHolidayStore;

// The kit's logic as QML reaches it: input formatting, text direction, calendars and dates,
// holidays, and the pure placement and formatting rules that views would otherwise re-implement in
// JavaScript.
class KitHelper : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(UiKit)
    QML_SINGLETON

public:
    enum CalendarSystem
    {
        Shamsi,
        Gregorian,
        Lunar
    };
    Q_ENUM(CalendarSystem)

    // No default constructor: Qt 6.4 would prefer it to create(), which hands in the engine's
    // holiday store.
    explicit KitHelper(ShamsiHolidayStore &holidays, QObject *parent = nullptr);
    static KitHelper *create(QQmlEngine *engine, QJSEngine *);

    // Server-relative media paths are completed by the app's media resolver.
    void setMediaUrlResolver(MediaUrlResolver resolver) { resolver_ = std::move(resolver); }

    // Input and direction
    Q_INVOKABLE QString normalizeMessageText(const QString &text) const;
    // kind: "phone", "groupedDigits", "latinDigits", "invisibleSeparator" or "messageText";
    // gives {text, cursorPosition}.
    Q_INVOKABLE QVariantMap formatInput(const QString &kind, const QString &oldText, int oldCursor,
                                        const QString &newText, int newCursor) const;
    Q_INVOKABLE int textDirection(const QString &text, bool fallbackRightToLeft = false) const;

    // Calendars and dates
    Q_INVOKABLE QVariantMap dateInCalendar(const QDateTime &date, int calendar) const;
    Q_INVOKABLE QDateTime calendarDateToGregorian(int year, int month, int day, int calendar) const;
    Q_INVOKABLE int daysInCalendarMonth(int year, int month, int calendar) const;
    Q_INVOKABLE QStringList calendarMonthNames(int calendar, const QString &language) const;
    Q_INVOKABLE QStringList weekdayInitials(const QString &language) const;
    Q_INVOKABLE QString formatAppDate(const QDateTime &date, const QString &language = "fa",
                                      int calendar = Shamsi, bool withYear = false,
                                      bool relative = true) const;
    Q_INVOKABLE QString relativeDayLabel(const QDateTime &date, const QString &language) const;
    // {title, isWeekend, isCustom} or null.
    Q_INVOKABLE QVariant holidayForDay(int calendar, const QDateTime &date,
                                       const QString &language) const;

    // Header bars: {start, center, end} rectangles for children of the given sizes.
    Q_INVOKABLE QVariantMap layoutTopBar(double width, double height, bool rightToLeft,
                                         double sidebarWidth, const QVariant &startSize,
                                         const QVariant &centerSize, const QVariant &endSize) const;
    Q_INVOKABLE QVariantMap layoutAppHeader(double width, double height, bool rightToLeft,
                                            const QVariant &startSize, const QVariant &centerSize,
                                            const QVariant &endSize) const;

    // Clock dial
    Q_INVOKABLE int dialHourAt(double x, double y) const;
    Q_INVOKABLE int dialMinuteAt(double x, double y) const;
    Q_INVOKABLE QPointF dialHourHandEnd(int hour) const;
    Q_INVOKABLE QPointF dialMinuteHandEnd(int minute) const;
    Q_INVOKABLE QPointF dialPoint(int step, int steps, double radius) const;
    Q_INVOKABLE QString dialHourLabel(int hour, bool persianDigits) const;
    Q_INVOKABLE QString dialMinuteLabel(int minute, bool persianDigits) const;

    // Context menus: {left|right, top|bottom, originX, originY}. anchorRect may be null.
    Q_INVOKABLE QVariantMap placeContextMenu(double overlayWidth, double overlayHeight, double x,
                                             double y, const QVariant &anchorRect,
                                             bool allowOpenAbove, double estimatedHeight,
                                             double menuWidth, bool rightToLeft) const;

    // Avatars: {kind, svg, location, drawSize, decodeSize, tinted}. `staged` is true only for
    // files the user picked or cropped in this client.
    Q_INVOKABLE QVariantMap avatarImage(const QString &source, double size,
                                        bool staged = false) const;

private:
    ShamsiHolidayStore &holidays_;
    MediaUrlResolver resolver_;
};

} // namespace vesk
