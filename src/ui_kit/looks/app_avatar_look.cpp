#include "app_avatar_look.h"

#include "core/locale/bidi_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace vesk {

ColorRole::Role AppAvatarLook::groupForName(const QString &name)
{
    // A name shown isolated has the same letter and colour as the name itself.
    QString n = withoutBidiControls(name).trimmed().toLower();
    // Joiners and vowel marks carry no letter of their own.
    n.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x200C || u == 0x200D || (u >= 0x064B && u <= 0x065F);
    });
    if (n.isEmpty())
        return ColorRole::Neutral;
    const char32_t first = n.toUcs4().first();
    const QString letter = QString::fromUcs4(&first, 1);
    static const std::pair<QString, ColorRole::Role> groups[] = {
        {QStringLiteral("منmn"), ColorRole::Error},
        {QStringLiteral("حخهیheixy"), ColorRole::Success},
        {QStringLiteral("اآأإبپabpo"), ColorRole::Info},
        {QStringLiteral("سشصثفsfc"), ColorRole::Primary},
        {QStringLiteral("دذضطظتزژdtz"), ColorRole::Warning},
        {QStringLiteral("عغقکگجچرلوkqgjrlvuw"), ColorRole::Accent},
    };
    for (const auto &[letters, group] : groups) {
        if (letters.contains(letter))
            return group;
    }
    static const ColorRole::Role cycle[] = {ColorRole::Error,   ColorRole::Success,
                                            ColorRole::Info,    ColorRole::Primary,
                                            ColorRole::Warning, ColorRole::Accent};
    return cycle[first % 6];
}

QString AppAvatarLook::initialOf(const QString &name, const QString &fallback)
{
    const QString trimmed = withoutBidiControls(name).trimmed();
    if (trimmed.isEmpty())
        return fallback;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? trimmed.left(end) : trimmed.left(1);
}

QColor AppAvatarLook::colorForName(const AppColors &palette, const QString &name) const
{
    return palette.tone(groupForName(name), 100);
}

QVariantMap AppAvatarLook::gradientForName(const QString &name) const
{
    // A name's colour is the same in both themes (the dark set's neutral base is white, which
    // would swallow the white letter): from the light set's base down to its darker soft
    // content, both dark enough for the letter.
    const AppColors &light = AppColors::light();
    const std::size_t first = 8 * std::size_t(groupForName(name));
    return {{QStringLiteral("top"), light.*AppColors::fields()[first]},
            {QStringLiteral("bottom"), light.*AppColors::fields()[first + 6]}};
}

QString AppAvatarLook::initial(const QString &name, const QString &fallback) const
{
    return initialOf(name, fallback);
}

double AppAvatarLook::letterFontSize(double size) const
{
    if (size > 24)
        return std::clamp(0.45 * size, 12.0, 24.0);
    return std::clamp(0.58 * size, 8.0, 14.0);
}

bool AppAvatarLook::isCircle(double size, double radius, bool circle) const
{
    return circle || radius >= size / 2 || radius >= 999;
}

int AppAvatarLook::decodeSize(double size) const
{
    return std::clamp(int(std::lround(2.5 * size)), 48, 256);
}

double AppAvatarLook::onlineDotSize(double size) const
{
    return std::clamp(0.28 * size, 8.0, 12.0);
}

double AppAvatarLook::onlineBorderWidth(double size) const
{
    return std::clamp(0.05 * size, 1.5, 2.0);
}

} // namespace vesk
