#include "ai/screens/pages/ai_page_rules.h"

#include "ai/data/ai_records.h"
#include "core/locale/bidi_text.h"
#include "core/locale/date_formatting.h"
#include "core/locale/persian_digits.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <array>
#include <utility>

namespace vesk {

namespace {

const QString kDaysAgoFa = QStringLiteral("روز پیش");
const QString kNeutralGrey = QStringLiteral("#3d4351");

bool laidOut(const QList<double> &values, int index)
{
    return index >= 0 && index < values.size() && std::isfinite(values.at(index));
}

// The number before "روز پیش" in Latin digits.
QString daysAgoNumber(const QString &label)
{
    QString number = label;
    number.remove(kDaysAgoFa);
    return AiPageRules::normalizeDigitsToLatin(number.trimmed());
}

QList<double> numbers(const QVariantList &values)
{
    QList<double> out;
    out.reserve(values.size());
    for (const QVariant &value : values) {
        bool ok = false;
        const double number = value.isNull() ? std::nan("") : value.toDouble(&ok);
        out.push_back(ok ? number : std::nan(""));
    }
    return out;
}

} // namespace

AiChatPageLayout AiChatPageLayout::forWidth(double width)
{
    AiChatPageLayout l;
    l.compact = width < 600;
    l.gap = l.compact ? 12 : 8;
    if (width >= 840 + 2 * (l.gap + 40)) {
        const double side = (width - 840) / 2;
        l.startX = side - 40;
        l.endX = side + 848;
        l.contentWidth = 840;
    } else {
        l.startX = l.gap;
        l.endX = width - l.gap - 32;
        l.contentWidth = std::clamp(width - 2 * (l.gap + 40), 200.0, 840.0);
    }
    l.bubbleWidth = std::clamp(l.contentWidth - 16, 100.0, 840.0);
    l.compactBubbleWidth = std::clamp(width - 2 * (l.gap + 8) - 40, 100.0, 840.0);
    l.promptLeft = l.startX;
    l.promptWidth = l.endX + 32 - l.startX;
    return l;
}

AiNavigatorRows AiNavigatorRows::of(int messageCount, int maxMarks)
{
    AiNavigatorRows rows;
    const int n = std::max(0, messageCount);
    rows.more = n > maxMarks;
    rows.shown = rows.more ? maxMarks : n;
    rows.firstShown = n - rows.shown;
    rows.endRow = rows.shown + (rows.more ? 1 : 0);
    rows.count = rows.endRow + 1;
    return rows;
}

double AiNavigatorRows::rowY(int row, double height) const
{
    if (endRow <= 0)
        return height / 2;
    return 6 + double(row) / endRow * (height - 12);
}

int AiNavigatorRows::nearestRow(double y, double height) const
{
    int best = 0;
    double bestDistance = std::abs(y - rowY(0, height));
    for (int j = 1; j <= endRow; ++j) {
        const double distance = std::abs(y - rowY(j, height));
        if (distance < bestDistance) {
            best = j;
            bestDistance = distance;
        }
    }
    return best;
}

bool AiPageRules::isProjectScope(const QString &projectId)
{
    return !projectId.isEmpty() && projectId != QLatin1String("global");
}

namespace {

// An id from the server is one segment of the path, whatever it holds: a "/", "?", "#" or "%"
// in it would otherwise name another route or cut the location short. The router decodes it.
QString pathSegment(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString AiPageRules::conversationRoute(const QString &projectId, const QString &conversationId)
{
    return startRoute(projectId) + QStringLiteral("/conversation/") + pathSegment(conversationId);
}

QString AiPageRules::startRoute(const QString &projectId)
{
    return isProjectScope(projectId)
               ? QStringLiteral("/projects/") + pathSegment(projectId) + QStringLiteral("/ai")
               : QStringLiteral("/ai");
}

QString AiPageRules::normalizeDigitsToLatin(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    return out;
}

QString AiPageRules::translateHistoryDateToEnglish(const QString &label)
{
    if (label == QStringLiteral("امروز") || label == QStringLiteral("اليوم"))
        return QStringLiteral("Today");
    if (label == QStringLiteral("دیروز") || label == QStringLiteral("أمس"))
        return QStringLiteral("Yesterday");
    if (label == QStringLiteral("یک هفته پیش") || label == QStringLiteral("منذ أسبوع"))
        return QStringLiteral("1 week ago");
    if (label.contains(kDaysAgoFa))
        return daysAgoNumber(label) + QStringLiteral(" days ago");
    // In this order: "اردیبهشت" holds "دی".
    static const std::array<std::pair<QString, QString>, 12> months{{
        {QStringLiteral("فروردین"), QStringLiteral("Farvardin")},
        {QStringLiteral("اردیبهشت"), QStringLiteral("Ordibehesht")},
        {QStringLiteral("خرداد"), QStringLiteral("Khordad")},
        {QStringLiteral("تیر"), QStringLiteral("Tir")},
        {QStringLiteral("مرداد"), QStringLiteral("Mordad")},
        {QStringLiteral("شهریور"), QStringLiteral("Shahrivar")},
        {QStringLiteral("مهر"), QStringLiteral("Mehr")},
        {QStringLiteral("آبان"), QStringLiteral("Aban")},
        {QStringLiteral("آذر"), QStringLiteral("Azar")},
        {QStringLiteral("دی"), QStringLiteral("Dey")},
        {QStringLiteral("بهمن"), QStringLiteral("Bahman")},
        {QStringLiteral("اسفند"), QStringLiteral("Esfand")},
    }};
    QString out = normalizeDigitsToLatin(label);
    for (const auto &[persian, english] : months)
        out.replace(persian, english);
    return out;
}

QString AiPageRules::formatHistoryRowDate(const QString &language, AppCalendarSystem calendar,
                                          const QString &label, const QDateTime &createdAt,
                                          QDate today)
{
    const bool en = language == QLatin1String("en");
    const bool ar = language == QLatin1String("ar");
    if (label == QStringLiteral("امروز") || label == QStringLiteral("اليوم") ||
        label == QStringLiteral("Today"))
        return qtTrId("ai.date.today");
    if (label == QStringLiteral("دیروز") || label == QStringLiteral("أمس") ||
        label == QStringLiteral("Yesterday"))
        return qtTrId("ai.date.yesterday");
    if (label == QStringLiteral("یک هفته پیش") || label == QStringLiteral("1 week ago") ||
        label == QStringLiteral("منذ أسبوع"))
        return en   ? QStringLiteral("1 week ago")
               : ar ? QStringLiteral("منذ أسبوع")
                    : QStringLiteral("یک هفته پیش");
    if (label.contains(kDaysAgoFa)) {
        const QString n = daysAgoNumber(label);
        if (en)
            return n + QStringLiteral(" days ago");
        if (ar)
            return n == QLatin1String("2")
                       ? QStringLiteral("منذ يومين")
                       : QStringLiteral("منذ ") + toPersianDigits(n) + QStringLiteral(" أيام");
        return label;
    }
    if (createdAt.isValid() && createdAt.toMSecsSinceEpoch() > 0)
        return formatAppDate(createdAt, AppDateFormat{language, calendar, false, true}, today);
    if (label.isEmpty())
        return QString();
    if (en)
        return translateHistoryDateToEnglish(label);
    return label;
}

QString AiPageRules::historyProjectIconAsset(const QString &iconName, const QString &color)
{
    if (iconName.isEmpty())
        return color.compare(kNeutralGrey, Qt::CaseInsensitive) == 0
                   ? QStringLiteral("assets/icons/common/folder_file_outline.svg")
                   : QStringLiteral("assets/icons/common/folder_file_bold.svg");
    static const std::array<std::pair<QString, QString>, 7> icons{{
        {QStringLiteral("widget"), QStringLiteral("assets/icons/common/widget_4_bold.svg")},
        {QStringLiteral("pc"), QStringLiteral("assets/icons/common/pc_outline.svg")},
        {QStringLiteral("stars"), QStringLiteral("assets/icons/modules/stars_2_bold.svg")},
        {QStringLiteral("clipboard"),
         QStringLiteral("assets/icons/modules/clipboard_check_bold.svg")},
        {QStringLiteral("cloud"), QStringLiteral("assets/icons/modules/cloud_bold.svg")},
        {QStringLiteral("calendar"), QStringLiteral("assets/icons/common/calendar_bold.svg")},
        {QStringLiteral("folder"), QStringLiteral("assets/icons/common/folder_file_bold.svg")},
    }};
    for (const auto &[name, asset] : icons)
        if (name == iconName)
            return asset;
    return QStringLiteral("assets/icons/common/folder_file_outline.svg");
}

QString AiPageRules::previewSnippet(const QString &text)
{
    static const QRegularExpression fenced(QStringLiteral("```[\\s\\S]*?```"));
    static const QRegularExpression marks(QStringLiteral("[`#*_>~-]"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString plain = text;
    plain.remove(fenced);
    plain.replace(marks, QStringLiteral(" "));
    plain = plain.trimmed();
    const QStringList words = plain.split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("...");
    const QString first = words.mid(0, 3).join(QLatin1Char(' '));
    return words.size() >= 4 ? first + QStringLiteral("...") : first;
}

double AiPageRules::firstShownOffset(const AiNavigatorRows &rows, const AiNavigatorPosition &p)
{
    if (!rows.more)
        return 0;
    if (laidOut(p.tops, 0))
        return std::clamp(p.pixels + (p.tops.at(0) - readingLine), 0.0, std::max(0.0, p.maxExtent));
    const int n = rows.firstShown + rows.shown;
    return n > 1 ? double(rows.firstShown) / (n - 1) * p.maxExtent : 0;
}

int AiPageRules::activeRow(const AiNavigatorRows &rows, const AiNavigatorPosition &p)
{
    if (rows.shown == 0)
        return 0;
    const int more = rows.more ? 1 : 0;
    const double f = firstShownOffset(rows, p);
    if (p.attached && p.maxExtent > 0) {
        if (p.pixels >= p.maxExtent - 8)
            return rows.endRow;
        if (rows.more && p.pixels < f - 8)
            return 0;
    }
    if (p.attached && !p.tops.isEmpty()) {
        if (rows.more && laidOut(p.tops, 0) && p.tops.at(0) > 90)
            return 0;
        int answer = 0;
        for (int k = 0; k < rows.shown; ++k) {
            if (k < p.tops.size() && std::isnan(p.tops.at(k)))
                continue;
            if (k >= p.tops.size() || !(p.tops.at(k) <= 86))
                break;
            answer = k;
        }
        return answer + more;
    }
    double q = 0;
    if (p.attached && p.maxExtent > 0) {
        if (rows.more)
            q = p.maxExtent - f <= 0 ? 1 : (p.pixels - f) / (p.maxExtent - f);
        else
            q = p.pixels / p.maxExtent;
        q = std::clamp(q, 0.0, 1.0);
    }
    if (q >= 0.98)
        return rows.endRow;
    return std::clamp(int(std::lround(q * (rows.shown - 1))), 0, rows.shown - 1) + more;
}

double AiPageRules::thumbY(const AiNavigatorRows &rows, const AiNavigatorPosition &p, double height)
{
    if (rows.shown == 0)
        return height / 2;
    const int more = rows.more ? 1 : 0;
    const int a = activeRow(rows, p);
    const bool scrolls = p.attached && p.maxExtent > 0;
    if (scrolls) {
        if (p.pixels >= p.maxExtent - 4 || a >= rows.endRow)
            return rows.rowY(rows.endRow, height);
        const double f = firstShownOffset(rows, p);
        if (rows.more && p.pixels < f) {
            const double v = f > 0 ? std::clamp(p.pixels / f, 0.0, 1.0) : 0;
            return rows.rowY(0, height) + v * (rows.rowY(1, height) - rows.rowY(0, height));
        }
    }
    const int k = std::clamp(a - more, 0, rows.shown - 1);
    const double at = rows.rowY(k + more, height);
    if (laidOut(p.tops, k)) {
        const double top = p.tops.at(k);
        if (k < rows.shown - 1) {
            double span = -1;
            if (laidOut(p.tops, k + 1))
                span = p.tops.at(k + 1) - top;
            else if (laidOut(p.heights, k))
                span = p.heights.at(k) + 16;
            if (span > 0)
                return at + std::clamp((readingLine - top) / span, 0.0, 1.0) *
                                (rows.rowY(k + more + 1, height) - at);
        } else if (scrolls) {
            const double s0 = std::clamp(p.pixels + (top - readingLine), 0.0, p.maxExtent);
            const double v = p.maxExtent - s0 > 0
                                 ? std::clamp((p.pixels - s0) / (p.maxExtent - s0), 0.0, 1.0)
                                 : 1.0;
            return at + v * (rows.rowY(rows.endRow, height) - at);
        }
    }
    return at;
}

QVariantMap AiPageRules::chatLayout(double width) const
{
    const AiChatPageLayout l = AiChatPageLayout::forWidth(width);
    return {{QStringLiteral("compact"), l.compact},
            {QStringLiteral("gap"), l.gap},
            {QStringLiteral("startX"), l.startX},
            {QStringLiteral("endX"), l.endX},
            {QStringLiteral("contentWidth"), l.contentWidth},
            {QStringLiteral("bubbleWidth"), l.bubbleWidth},
            {QStringLiteral("compactBubbleWidth"), l.compactBubbleWidth},
            {QStringLiteral("promptLeft"), l.promptLeft},
            {QStringLiteral("promptWidth"), l.promptWidth}};
}

QString AiPageRules::historyDate(const QString &language, int calendar, const QString &label,
                                 const QString &createdAtIso) const
{
    const QDateTime created = QDateTime::fromString(createdAtIso, Qt::ISODateWithMs);
    return formatHistoryRowDate(language, static_cast<AppCalendarSystem>(calendar), label,
                                created.toLocalTime(), QDate::currentDate());
}

QString AiPageRules::projectTintRole(const QString &color) const
{
    static const std::array<std::pair<const char *, const char *>, 7> roles{{
        {"#3d4351", "text"},
        {"#b84279", "primary"},
        {"#f78154", "accent"},
        {"#2590b8", "info"},
        {"#41a375", "success"},
        {"#b88c49", "warning"},
        {"#b84242", "error"},
    }};
    const QString lower = color.toLower();
    for (const auto &[hex, role] : roles)
        if (lower == QLatin1String(hex))
            return QString::fromLatin1(role);
    return QString();
}

QString AiPageRules::previewLine(const QString &text) const
{
    return isolatedText(stripMarkdownForPreview(text));
}

QVariantMap AiPageRules::navigatorRows(int messageCount) const
{
    const AiNavigatorRows rows = AiNavigatorRows::of(messageCount);
    return {{QStringLiteral("count"), rows.count},
            {QStringLiteral("more"), rows.more},
            {QStringLiteral("firstShown"), rows.firstShown},
            {QStringLiteral("shown"), rows.shown},
            {QStringLiteral("endRow"), rows.endRow}};
}

double AiPageRules::navigatorRowY(int messageCount, int row, double height) const
{
    return AiNavigatorRows::of(messageCount).rowY(row, height);
}

int AiPageRules::navigatorNearestRow(int messageCount, double y, double height) const
{
    return AiNavigatorRows::of(messageCount).nearestRow(y, height);
}

QVariantMap AiPageRules::navigatorReading(int messageCount, bool attached, double pixels,
                                          double maxExtent, const QVariantList &tops,
                                          const QVariantList &heights, double height) const
{
    const AiNavigatorRows rows = AiNavigatorRows::of(messageCount);
    const AiNavigatorPosition p{attached, pixels, maxExtent, numbers(tops), numbers(heights)};
    return {{QStringLiteral("active"), activeRow(rows, p)},
            {QStringLiteral("thumbY"), thumbY(rows, p, height)},
            {QStringLiteral("firstShownOffset"), firstShownOffset(rows, p)}};
}

} // namespace vesk
