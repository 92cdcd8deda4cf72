#include "bidi_text.h"

#include <QList>

namespace vesk {

namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopIsolate = 0x2069;
constexpr char16_t kLeftToRightMark = 0x200E;
constexpr char16_t kRightToLeftMark = 0x200F;

bool isEmbeddingOrOverride(char16_t c)
{
    return c >= 0x202A && c <= 0x202E;
}

bool isIsolateStart(char16_t c)
{
    return c >= 0x2066 && c <= 0x2068;
}

QString visibleCode(char16_t c)
{
    return QStringLiteral("[U+%1]").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString visibleBidiControls(const QString &text)
{
    // Which isolate starts have their own end, found in one pass: a start is paired by the first
    // unpaired end after it, as the layout pairs them.
    QList<bool> paired(text.size(), false);
    QList<qsizetype> open;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (isIsolateStart(c)) {
            open.append(i);
            any = true;
        } else if (c == kPopIsolate) {
            any = true;
            if (!open.isEmpty()) {
                paired[open.takeLast()] = true;
                paired[i] = true;
            }
        } else if (isEmbeddingOrOverride(c)) {
            any = true;
        }
    }
    if (!any)
        return text;
    QString shown;
    shown.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (isEmbeddingOrOverride(c) || ((isIsolateStart(c) || c == kPopIsolate) && !paired[i]))
            shown += visibleCode(c);
        else
            shown += text.at(i);
    }
    return shown;
}

QString isolatedText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return text;
    const QString shown = visibleBidiControls(text);
    QString isolated;
    isolated.reserve(shown.size() + 3);
    isolated += QChar(kFirstStrongIsolate);
    isolated += shown;
    isolated += QChar(kPopIsolate);
    return isolated;
}

QString withoutBidiControls(const QString &text)
{
    QString plain = text;
    plain.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x061C || u == kLeftToRightMark || u == kRightToLeftMark ||
               isEmbeddingOrOverride(u) || (u >= 0x2066 && u <= 0x2069);
    });
    return plain;
}

} // namespace vesk
