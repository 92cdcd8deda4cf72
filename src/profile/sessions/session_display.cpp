#include "profile/sessions/session_display.h"

#include "core/i18n/translation_service.h"
#include "core/locale/bidi_text.h"
#include "core/locale/date_formatting.h"

#include <QStringList>

#include <initializer_list>

namespace vesk {

namespace {

const QString kVeskDesktop = QStringLiteral("Vesk Desktop");
const QString kDesktopSuffix = QStringLiteral(" — Vesk Desktop");

QString text(const char *key, const TranslationService &translations,
             const QStringList &arguments = {})
{
    return translations.translate(QString::fromLatin1(key), arguments);
}

bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts)
        if (text.contains(QLatin1String(part)))
            return true;
    return false;
}

bool equalsAny(const QString &text, std::initializer_list<const char *> values)
{
    for (const char *value : values)
        if (text == QLatin1String(value))
            return true;
    return false;
}

struct Lowered
{
    QString name;
    QString os;
    QString platform;
    QString type;
};

Lowered lowered(const DeviceSession &session)
{
    return {session.deviceName.toLower(), session.osName.toLower(),
            session.platform.value_or(QString()).toLower(), session.deviceType.toLower()};
}

} // namespace

bool isWebSession(const DeviceSession &session)
{
    return session.authType.toLower() == QLatin1String("web_session") ||
           !session.browserName.trimmed().isEmpty();
}

bool isDesktopSession(const DeviceSession &session)
{
    const Lowered l = lowered(session);
    const bool byName =
        containsAny(l.name, {"desktop", "pc"}) || l.name.startsWith(QLatin1String("desktop-")) ||
        l.name.startsWith(QLatin1String("laptop-")) ||
        containsAny(l.name,
                    {"windows", "macos", "macbook", "imac", "mac mini", "mac pro", "linux"}) ||
        l.name.endsWith(QLatin1String("'s mac")) || l.name == QLatin1String("mac");
    const bool byOs = containsAny(l.os, {"windows", "macos", "mac os", "linux", "ubuntu"});
    const bool byPlatform = equalsAny(l.platform, {"windows", "macos", "linux", "desktop"});
    return byName || byOs || byPlatform || l.type == QLatin1String("desktop");
}

bool isTabletSession(const DeviceSession &session)
{
    if (isDesktopSession(session))
        return false;
    const Lowered l = lowered(session);
    return l.type == QLatin1String("tablet") || l.platform == QLatin1String("tablet") ||
           containsAny(l.name, {"ipad", "tablet", "tab"}) || l.os.contains(QLatin1String("ipados"));
}

bool isMobileSession(const DeviceSession &session)
{
    if (isDesktopSession(session) || isTabletSession(session))
        return false;
    const Lowered l = lowered(session);
    return l.type == QLatin1String("mobile") ||
           equalsAny(l.platform, {"android", "ios", "mobile"}) ||
           containsAny(l.os, {"android", "ios"}) || l.os.contains(QStringLiteral("اندروید")) ||
           containsAny(l.name, {"phone", "pixel", "galaxy", "xiaomi"});
}

QString sessionDeviceIcon(const DeviceSession &session)
{
    if (isWebSession(session))
        return QStringLiteral("assets/icons/common/earth_outline.svg");
    if (isTabletSession(session))
        return QStringLiteral("assets/icons/common/tablet_outline.svg");
    if (isMobileSession(session))
        return QStringLiteral("assets/icons/common/iphone_outline.svg");
    return QStringLiteral("assets/icons/common/monitor_display_stand_2_outline.svg");
}

QString sessionTitle(const DeviceSession &session, const TranslationService &translations)
{
    const QString name = session.deviceName.trimmed();
    if (!name.isEmpty() && name != kVeskDesktop)
        return name;
    const QString os = session.osName.trimmed();
    if (!os.isEmpty())
        return name == kVeskDesktop ? session.osName + kDesktopSuffix : os;
    const QString platform = session.platform.value_or(QString()).trimmed();
    if (platform.isEmpty()) {
        if (!name.isEmpty())
            return name;
        if (session.authType == QLatin1String("web_session"))
            return text("user_profile.sessions_tab.web_session", translations);
        return text("user_profile.sessions_tab.vesk_device", translations);
    }
    static const QList<QPair<QString, QString>> known = {
        {QStringLiteral("windows"), QStringLiteral("Windows")},
        {QStringLiteral("macos"), QStringLiteral("macOS")},
        {QStringLiteral("linux"), QStringLiteral("Linux")},
        {QStringLiteral("android"), QStringLiteral("Android")},
        {QStringLiteral("ios"), QStringLiteral("iOS")}};
    QString shown = platform;
    for (const auto &[key, label] : known)
        if (platform.toLower() == key)
            shown = label;
    return name == kVeskDesktop ? shown + kDesktopSuffix : shown;
}

QString sessionSubtitle(const DeviceSession &session, const TranslationService &translations)
{
    if (session.appVersion && !session.appVersion->isEmpty())
        return text("user_profile.sessions_tab.version", translations, {*session.appVersion});
    return session.browserName;
}

QString sessionDetailLine(const DeviceSession &session, const TranslationService &translations)
{
    // The parts are the server's (a browser, an address): each isolated, so that one cannot
    // reorder the line around it.
    QStringList parts;
    for (const QString &part : {sessionSubtitle(session, translations), session.ipAddress})
        if (!part.isEmpty())
            parts << isolatedText(part);
    return parts.join(QStringLiteral(" • "));
}

QString lastActiveText(const DeviceSession &session, const QDateTime &now,
                       const TranslationService &translations)
{
    if (session.isCurrent || !session.lastSeenAt)
        return text("user_profile.sessions_tab.active_now", translations);
    const qint64 ms = session.lastSeenAt->msecsTo(now);
    const qint64 minutes = ms / 60'000;
    if (minutes < 5)
        return text("user_profile.sessions_tab.active_now", translations);
    const qint64 hours = ms / 3'600'000;
    if (hours < 1)
        return text("user_profile.sessions_tab.minutes_ago", translations,
                    {QString::number(minutes)});
    if (hours < 24)
        return text("user_profile.sessions_tab.hours_ago", translations, {QString::number(hours)});
    const qint64 days = ms / 86'400'000;
    if (days < 7)
        return text("user_profile.sessions_tab.days_ago", translations, {QString::number(days)});
    if (days == 7)
        return text("user_profile.sessions_tab.one_week_ago", translations);
    AppDateFormat format;
    format.language = translations.language();
    return formatAppDate(*session.lastSeenAt, format);
}

SessionsSplit splitSessions(const QList<DeviceSession> &sessions,
                            const TranslationService &translations)
{
    SessionsSplit split;
    auto flagged = std::find_if(sessions.begin(), sessions.end(),
                                [](const DeviceSession &s) { return s.isCurrent; });
    if (flagged != sessions.end()) {
        split.current = *flagged;
    } else if (!sessions.isEmpty()) {
        split.current = sessions.first();
    } else {
        split.current.id = QStringLiteral("current");
        split.current.deviceName = text("user_profile.sessions_tab.current_device", translations);
        split.current.osName = QStringLiteral("Desktop App");
        split.current.ipAddress = QStringLiteral("127.0.0.1");
        split.current.isCurrent = true;
    }
    for (const DeviceSession &session : sessions)
        if (session.id != split.current.id)
            split.others.append(session);
    return split;
}

} // namespace vesk
