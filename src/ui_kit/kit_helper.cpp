/*
 * Adapts the kit's C++ helpers for QML: text formatting, calendars and holidays, header layout,
 * the clock dial, context menu placement and avatar images. Most methods convert their arguments
 * from plain ints, strings, bools and variants, call one function or class that does the work, and
 * convert the result back into a map or simple value. Optional results become missing map keys, an
 * empty string or an invalid variant. The holiday store is the one service fetched from the
 * engine, and only the holiday lookup uses it.
 */
#include "kit_helper.h"

#include "core/locale/calendars.h"
#include "core/locale/date_formatting.h"
#include "core/locale/holiday_lookup.h"
#include "core/locale/persian_digits.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/locale/text_direction.h"
#include "core/providers/engine_services.h"
#include "ui_kit/input/text_input_formatters.h"
#include "ui_kit/layout/clock_dial_geometry.h"
#include "ui_kit/layout/context_menu_placement.h"
#include "ui_kit/layout/header_slot_layout.h"

#include <algorithm>

namespace vesk {

namespace {

// Any number other than Gregorian or Lunar means the Shamsi calendar, so an unknown value from QML
// still gets a usable calendar instead of an error.
AppCalendarSystem toCalendar(int calendar)
{
    switch (calendar) {
    case KitHelper::Gregorian:
        return AppCalendarSystem::gregorian;
    case KitHelper::Lunar:
        return AppCalendarSystem::lunar;
    default:
        return AppCalendarSystem::shamsi;
    }
}

// Reads a slot size that QML may pass in several forms. Undefined or null means the slot is
// absent, which differs from a slot of size zero.
std::optional<QSizeF> sizeOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.canConvert<QSizeF>() && value.metaType().id() != QMetaType::QVariantMap)
        return value.toSizeF();
    // A script object such as {width: 40, height: 24} arrives as a map and becomes a 40 by 24
    // size. A missing key counts as 0, and so does a value that is not a number.
    const QVariantMap map = value.toMap();
    return QSizeF(map.value(QStringLiteral("width")).toDouble(),
                  map.value(QStringLiteral("height")).toDouble());
}

// The layouts ask each slot to measure itself, but QML has already measured its items. The
// callable therefore ignores the space it is offered and answers with the known size; an absent
// slot gets an empty measure.
SlotMeasure fixedChild(const std::optional<QSizeF> &size)
{
    if (!size)
        return {};
    // The size is captured by value, because the callable is used after this function has returned
    // and must not refer to its argument.
    return [wanted = *size](const QSizeF &) { return wanted; };
}

// Only slots that were laid out get a key, so QML reads undefined for the others and can tell them
// from a slot with an empty rectangle.
QVariantMap rectsMap(const HeaderSlotRects &rects)
{
    QVariantMap map;
    if (rects.start)
        map.insert(QStringLiteral("start"), *rects.start);
    if (rects.center)
        map.insert(QStringLiteral("center"), *rects.center);
    if (rects.end)
        map.insert(QStringLiteral("end"), *rects.end);
    return map;
}

// These names are what QML sees in the "kind" entry of avatarImage, so renaming one here breaks
// any comparison with it there. The switch has no default, which lets a compiler warn when a new
// kind is not handled; such a kind would be reported as "fallback".
QString kindName(AvatarImage::Kind kind)
{
    switch (kind) {
    case AvatarImage::Kind::svgDocument:
        return QStringLiteral("svgDocument");
    case AvatarImage::Kind::rasterBytes:
        return QStringLiteral("rasterBytes");
    case AvatarImage::Kind::svgFile:
        return QStringLiteral("svgFile");
    case AvatarImage::Kind::rasterFile:
        return QStringLiteral("rasterFile");
    case AvatarImage::Kind::svgAsset:
        return QStringLiteral("svgAsset");
    case AvatarImage::Kind::rasterAsset:
        return QStringLiteral("rasterAsset");
    case AvatarImage::Kind::networkSvg:
        return QStringLiteral("networkSvg");
    case AvatarImage::Kind::networkRaster:
        return QStringLiteral("networkRaster");
    case AvatarImage::Kind::fallback:
        break;
    }
    return QStringLiteral("fallback");
}

} // namespace

KitHelper::KitHelper(ShamsiHolidayStore &holidays, QObject *parent)
    : QObject(parent), holidays_(holidays)
{}

KitHelper *KitHelper::create(QQmlEngine *engine, QJSEngine *)
{
    // The engine becomes the parent, so the helper is destroyed with it at the latest.
    return new KitHelper(EngineServices::of(engine).get<ShamsiHolidayStore>(), engine);
}

QString KitHelper::normalizeMessageText(const QString &text) const
{
    // The qualified name reaches the free function; unqualified, the call would find this method
    // and recurse. The same holds for the other forwarding calls below that share their method's
    // name.
    return vesk::normalizeMessageText(text);
}

QVariantMap KitHelper::formatInput(const QString &kind, const QString &oldText, int oldCursor,
                                   const QString &newText, int newCursor) const
{
    const TextEditingValue before = TextEditingValue::withCaret(oldText, oldCursor);
    const TextEditingValue after = TextEditingValue::withCaret(newText, newCursor);
    // The result starts as the edit itself, so a kind that matches none of the names returns the
    // typed text and cursor unchanged. The comparison is exact, including case.
    TextEditingValue result = after;
    if (kind == QLatin1String("phone"))
        result = PhoneNumberInputFormatter::formatEditUpdate(before, after);
    else if (kind == QLatin1String("groupedDigits"))
        result = GroupedDigitsInputFormatter::formatEditUpdate(before, after);
    else if (kind == QLatin1String("latinDigits"))
        result = LatinDigitsInputFormatter::formatEditUpdate(before, after);
    else if (kind == QLatin1String("invisibleSeparator"))
        result = InvisibleSeparatorInputFormatter::formatEditUpdate(before, after);
    else if (kind == QLatin1String("messageText"))
        result = MessageTextInputFormatter::formatEditUpdate(before, after);
    // The formatters report a selection, but QML gets a single cursor position, the moving end of
    // that selection.
    return {{QStringLiteral("text"), result.text},
            {QStringLiteral("cursorPosition"), result.selectionExtent}};
}

int KitHelper::textDirection(const QString &text, bool fallbackRightToLeft) const
{
    return detectTextDirection(text, fallbackRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

QVariantMap KitHelper::dateInCalendar(const QDateTime &date, int calendar) const
{
    const CalendarDate day = vesk::dateInCalendar(date, toCalendar(calendar));
    // The parts are stored as qint64, one fixed integer type for the map whatever type
    // CalendarDate uses.
    return {{QStringLiteral("year"), qint64(day.year)},
            {QStringLiteral("month"), qint64(day.month)},
            {QStringLiteral("day"), qint64(day.day)}};
}

QDateTime KitHelper::calendarDateToGregorian(int year, int month, int day, int calendar) const
{
    return vesk::calendarDateToGregorian(year, month, day, toCalendar(calendar));
}

int KitHelper::daysInCalendarMonth(int year, int month, int calendar) const
{
    return vesk::daysInCalendarMonth(year, month, toCalendar(calendar));
}

QStringList KitHelper::calendarMonthNames(int calendar, const QString &language) const
{
    return vesk::calendarMonthNames(toCalendar(calendar), language);
}

QStringList KitHelper::weekdayInitials(const QString &language) const
{
    return vesk::weekdayInitials(language);
}

QString KitHelper::formatAppDate(const QDateTime &date, const QString &language, int calendar,
                                 bool withYear, bool relative) const
{
    return vesk::formatAppDate(date, {language, toCalendar(calendar), withYear, relative});
}

QString KitHelper::relativeDayLabel(const QDateTime &date, const QString &language) const
{
    // A day without a relative label gives an empty string, which the caller can test for before
    // falling back to a full date.
    return vesk::relativeDayLabel(date, language).value_or(QString());
}

QVariant KitHelper::holidayForDay(int calendar, const QDateTime &date,
                                  const QString &language) const
{
    // Only the date part counts, read in the time zone the QDateTime itself carries; the same
    // instant given in UTC and in local time can therefore fall on different days.
    const auto holiday =
        vesk::holidayForDay(toCalendar(calendar), date.date(), language, holidays_);
    // An invalid variant reaches QML as undefined, so a plain truth test tells an ordinary day
    // from a holiday.
    if (!holiday)
        return {};
    return QVariantMap{{QStringLiteral("title"), holiday->title},
                       {QStringLiteral("isWeekend"), holiday->isWeekend},
                       {QStringLiteral("isCustom"), holiday->isCustom}};
}

QVariantMap KitHelper::layoutTopBar(double width, double height, bool rightToLeft,
                                    double sidebarWidth, const QVariant &startSize,
                                    const QVariant &centerSize, const QVariant &endSize) const
{
    const TopBarLayoutDelegate layout(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight,
                                      sidebarWidth);
    // The three measures are positional, start, centre, end, and must stay in that order. Start
    // and end are logical sides: the direction given to the delegate goes with them, so callers do
    // not swap the sizes for right-to-left.
    return rectsMap(layout.layout({width, height},
                                  {fixedChild(sizeOf(startSize)), fixedChild(sizeOf(centerSize)),
                                   fixedChild(sizeOf(endSize))}));
}

QVariantMap KitHelper::layoutAppHeader(double width, double height, bool rightToLeft,
                                       const QVariant &startSize, const QVariant &centerSize,
                                       const QVariant &endSize) const
{
    // Works like layoutTopBar, but this delegate takes no sidebar width.
    const AppHeaderLayoutDelegate layout(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    return rectsMap(layout.layout({width, height},
                                  {fixedChild(sizeOf(startSize)), fixedChild(sizeOf(centerSize)),
                                   fixedChild(sizeOf(endSize))}));
}

int KitHelper::dialHourAt(double x, double y) const
{
    // The point is passed on without scaling or shifting, so the caller must already give it in
    // the coordinates ClockDialGeometry works in. The other dial methods add no conversion either.
    return ClockDialGeometry::hourAt({x, y});
}

int KitHelper::dialMinuteAt(double x, double y) const
{
    return ClockDialGeometry::minuteAt({x, y});
}

QPointF KitHelper::dialHourHandEnd(int hour) const
{
    return ClockDialGeometry::hourHandEnd(hour);
}

QPointF KitHelper::dialMinuteHandEnd(int minute) const
{
    return ClockDialGeometry::minuteHandEnd(minute);
}

QPointF KitHelper::dialPoint(int step, int steps, double radius) const
{
    return ClockDialGeometry::pointOnRing(step, steps, radius);
}

QString KitHelper::dialHourLabel(int hour, bool persianDigits) const
{
    return ClockDialGeometry::hourLabel(hour, persianDigits);
}

QString KitHelper::dialMinuteLabel(int minute, bool persianDigits) const
{
    return ClockDialGeometry::minuteLabel(minute, persianDigits);
}

QVariantMap KitHelper::placeContextMenu(double overlayWidth, double overlayHeight, double x,
                                        double y, const QVariant &anchorRect, bool allowOpenAbove,
                                        double estimatedHeight, double menuWidth,
                                        bool rightToLeft) const
{
    ContextMenuRequest request{{x, y}, std::nullopt, allowOpenAbove, estimatedHeight, menuWidth};
    // The anchor stays unset for undefined or null, so the request has only the point x, y to go
    // by. A variant that holds no rectangle is not treated as absent: toRectF turns it into an
    // empty one at 0, 0.
    if (anchorRect.isValid() && !anchorRect.isNull())
        request.anchorRect = anchorRect.toRectF();
    const ContextMenuPlacement placement = vesk::placeContextMenu(
        {overlayWidth, overlayHeight}, request, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // The scale origin is always present, while an edge gets a key only if the placement set it.
    // QML must therefore check each edge before using it, as a missing one reads as undefined and
    // not as 0.
    QVariantMap map{{QStringLiteral("originX"), placement.scaleOrigin.x()},
                    {QStringLiteral("originY"), placement.scaleOrigin.y()}};
    if (placement.left)
        map.insert(QStringLiteral("left"), *placement.left);
    if (placement.right)
        map.insert(QStringLiteral("right"), *placement.right);
    if (placement.top)
        map.insert(QStringLiteral("top"), *placement.top);
    if (placement.bottom)
        map.insert(QStringLiteral("bottom"), *placement.bottom);
    return map;
}

QVariantMap KitHelper::avatarImage(const QString &source, double size, bool staged) const
{
    // The staged flag picks the origin the source is judged by, staged or remote; the decision
    // itself, and the kind that comes out of it, belong to decideAvatarImage.
    const AvatarImage image = decideAvatarImage(
        source, size, staged ? AvatarSourceOrigin::staged : AvatarSourceOrigin::remote, resolver_);
    QString location = image.location;
    // A decoded data address is shown from the address itself; the bytes were only checked.
    if (image.kind == AvatarImage::Kind::rasterBytes)
        location = source.trimmed();
    return {{QStringLiteral("kind"), kindName(image.kind)},
            {QStringLiteral("svg"), image.svg},
            {QStringLiteral("location"), location},
            {QStringLiteral("drawSize"), image.drawSize},
            {QStringLiteral("decodeSize"), image.decodeSize},
            {QStringLiteral("tinted"), image.tinted}};
}

} // namespace vesk
