#include "chat_room_texts.h"

#include "core/i18n/translation_service.h"
#include "core/locale/bidi_text.h"
#include "core/locale/calendars.h"
#include "core/locale/long_text.h"
#include "core/locale/persian_digits.h"
#include "room/chat_room_state.h"

#include <algorithm>

namespace vesk {

namespace {

bool isOneToOne(const ChatRoomModel &room)
{
    return room.type == ChatRoomTypeModel::direct || room.type == ChatRoomTypeModel::convo;
}

QString digitsFor(const QString &text, const QString &language)
{
    return language == QLatin1String("en") ? text : toPersianDigits(text);
}

const QStringList &jalaliMonthNames()
{
    static const QStringList names{
        QStringLiteral("فروردین"), QStringLiteral("اردیبهشت"), QStringLiteral("خرداد"),
        QStringLiteral("تیر"),     QStringLiteral("مرداد"),    QStringLiteral("شهریور"),
        QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
        QStringLiteral("دی"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند")};
    return names;
}

} // namespace

QString ChatTextKey::translated(const TranslationService &translations) const
{
    return translations.translate(key, args);
}

QString chatRoomDisplayTitle(const ChatRoomModel &room, const TranslationService &translations)
{
    if (room.type == ChatRoomTypeModel::self)
        return translations.translate(QStringLiteral("modules.chat.room_types.self"));
    if (isOneToOne(room) && room.peer)
        return room.peer->displayName(translations.translate(QStringLiteral("common.user")));
    const QString title = room.title.trimmed();
    if (!title.isEmpty())
        return title;
    if (isOneToOne(room))
        return translations.translate(QStringLiteral("modules.chat.room_types.direct"));
    return translations.translate(QStringLiteral("chat.room_title"));
}

QString chatRoomAvatarUrl(const ChatRoomModel &room,
                          const std::function<QString(const QString &)> &resolve)
{
    if (isOneToOne(room) && room.peer && !room.peer->avatar.trimmed().isEmpty())
        return resolve(room.peer->avatar);
    return resolve(room.img);
}

ChatTextKey lastSeenText(const QDateTime &time, const QString &language, const QDateTime &now)
{
    const qint64 seconds = time.secsTo(now);
    if (seconds < 60)
        return {QStringLiteral("chat.last_seen_moments_ago")};
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return {QStringLiteral("chat.last_seen_minutes_ago"),
                {digitsFor(QString::number(minutes), language)}};

    const QDateTime local = time.toLocalTime();
    const QDateTime localNow = now.toLocalTime();
    const QString clock = digitsFor(QStringLiteral("%1:%2")
                                        .arg(local.time().hour(), 2, 10, QLatin1Char('0'))
                                        .arg(local.time().minute(), 2, 10, QLatin1Char('0')),
                                    language);
    if (local.date() == localNow.date())
        return {QStringLiteral("chat.last_seen_today_at"), {clock}};
    if (local.date() == localNow.addSecs(-24 * 60 * 60).date())
        return {QStringLiteral("chat.last_seen_yesterday_at"), {clock}};

    const QDate date = local.date();
    QString dateText;
    if (language == QLatin1String("en")) {
        dateText = QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
    } else {
        const CalendarDate jalali = gregorianToJalali(date.year(), date.month(), date.day());
        const int month = int(std::clamp<std::int64_t>(jalali.month, 1, 12));
        dateText = toPersianDigits(QString::number(jalali.day)) + QLatin1Char(' ') +
                   jalaliMonthNames().at(month - 1);
    }
    return {QStringLiteral("chat.last_seen_date"), {dateText}};
}

QString formatLastSeen(const QDateTime &time, const QString &language,
                       const TranslationService &translations, const QDateTime &now)
{
    return lastSeenText(time, language, now).translated(translations);
}

QString chatShownName(const QString &name)
{
    return isolatedText(shownTextBeginning(name, kShownNameChars));
}

std::optional<ChatTextKey> chatTypingTextKey(const ChatRoomState &state, bool oneToOne)
{
    if (state.typingUsers.isEmpty())
        return std::nullopt;
    if (oneToOne)
        return ChatTextKey{QStringLiteral("chat.typing_direct")};
    QStringList names;
    for (const QString &name : state.typingUsers.values().mid(0, 3))
        names.append(chatShownName(name));
    return ChatTextKey{state.typingUsers.size() == 1 ? QStringLiteral("chat.typing_single")
                                                     : QStringLiteral("chat.typing_multiple"),
                       {names.join(QStringLiteral("، "))}};
}

std::optional<QString> chatTypingText(const ChatRoomState &state, bool oneToOne,
                                      const TranslationService &translations)
{
    const std::optional<ChatTextKey> key = chatTypingTextKey(state, oneToOne);
    if (!key)
        return std::nullopt;
    return key->translated(translations);
}

} // namespace vesk
