#include "ai_message_rules.h"

#include "core/locale/long_text.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vesk::AiMessageRules {

namespace {

constexpr double kUnboundedWidth = 840;
constexpr double kUnknownAspect = 1.6;

// Between low and high; the high bound wins when the two cross (a very narrow row).
double clampWidth(double value, double low, double high)
{
    return std::min(high, std::max(low, value));
}

double usableAspect(double aspect)
{
    return std::isfinite(aspect) && aspect > 0 ? aspect : kUnknownAspect;
}

} // namespace

double offeredWidth(double offered)
{
    return std::isfinite(offered) && offered > 0 ? offered : kUnboundedWidth;
}

double assistantTextWidth(double offered)
{
    return std::max(offeredWidth(offered) - 30, 0.0);
}

double assistantBubbleWidth(const AssistantWidthInput &input)
{
    const double width = offeredWidth(input.offered);
    if (input.hasFence || input.hasThought)
        return width;
    const double badge = input.generatingWidth ? *input.generatingWidth + 30 : 0;
    double text = input.contentBlank ? 0 : input.contentWidth;
    text = std::max(text, std::max(input.labelWidth + badge + 16, input.timeWidth));
    return clampWidth(std::ceil(text + 44), 160, width);
}

double userTextWidth(double offered)
{
    return std::max(offeredWidth(offered) - 24, 0.0);
}

double userBubbleWidth(const UserWidthInput &input)
{
    const double width = offeredWidth(input.offered);
    const double textWidth = userTextWidth(input.offered);
    double chips = 0;
    for (qsizetype i = 0; i < input.attachmentNameWidths.size(); ++i)
        chips += input.attachmentNameWidths.at(i) + 28 + (i > 0 ? 6 : 0);
    if (input.contentWidth >= textWidth || chips >= textWidth)
        return width;
    double widest = std::max({input.contentWidth, input.timeWidth, chips});
    for (const double image : input.imageWidths)
        widest = std::max(widest, image);
    return clampWidth(std::ceil(widest + 28), 72, width);
}

double imageSlotWidth(std::optional<double> aspect)
{
    if (!aspect)
        return 240;
    return std::clamp(200 * usableAspect(*aspect), 120.0, 280.0);
}

QSizeF imagePreviewBox(double aspect)
{
    const double a = usableAspect(aspect);
    if (a >= 1.4)
        return {280, std::clamp(280 / a, 90.0, 200.0)};
    return {std::clamp(200 * a, 120.0, 280.0), 200};
}

double computeImageAspect(const QByteArray &bytes)
{
    static const QByteArray pngSignature("\x89PNG", 4);
    if (bytes.size() >= 24 && bytes.startsWith(pngSignature)) {
        const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
        const quint32 width = qFromBigEndian<quint32>(data + 16);
        const quint32 height = qFromBigEndian<quint32>(data + 20);
        if (width != 0 && height != 0)
            return double(width) / double(height);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        size = QImage::fromData(bytes).size();
    if (size.width() > 0 && size.height() > 0)
        return double(size.width()) / double(size.height());
    return kUnknownAspect;
}

int codeGutterWidth(int lineCount)
{
    int digits = 1;
    for (int n = std::max(lineCount, 1); n >= 10; n /= 10)
        ++digits;
    return std::clamp(8 * digits + 22, 36, 64);
}

CodeBlockLayout codeBlockLayout(const QString &language, const QString &code)
{
    CodeBlockLayout layout;
    const QString word = language.trimmed();
    layout.label = word.isEmpty() ? QStringLiteral("code") : word.toLower();
    qsizetype end = code.size();
    while (end > 0 && code.at(end - 1).isSpace())
        --end;
    const QStringView trimmed = QStringView(code).left(end);
    layout.totalLines = int(trimmed.count(u'\n') + 1);
    qsizetype at = 0;
    qsizetype chars = 0;
    while (at <= trimmed.size() && layout.lines.size() < kShownCodeLines) {
        qsizetype lineEnd = trimmed.indexOf(u'\n', at);
        if (lineEnd < 0)
            lineEnd = trimmed.size();
        const qsizetype room = kShownCodeChars - chars;
        if (lineEnd - at > room) {
            layout.lines.append(shownTextBeginning(trimmed.mid(at, lineEnd - at).toString(),
                                                   std::max<qsizetype>(room, 1)));
            layout.cut = true;
            break;
        }
        layout.lines.append(trimmed.mid(at, lineEnd - at).toString());
        chars += lineEnd - at;
        at = lineEnd + 1;
    }
    layout.cut = layout.cut || layout.lines.size() < layout.totalLines;
    layout.gutterWidth = codeGutterWidth(layout.totalLines);
    return layout;
}

QString codeLineDisplay(const QString &line)
{
    if (line.isEmpty())
        return QStringLiteral(" ");
    QString shown = line;
    shown.replace(u'\t', QStringLiteral("  "));
    return shown;
}

QString modelLogoAsset(const QString &modelId)
{
    const QString id = modelId.toLower();
    if (id.contains(QStringLiteral("claude")))
        return QStringLiteral("assets/icons/models/claude_logo.svg");
    if (id.contains(QStringLiteral("deepseek")))
        return QStringLiteral("assets/icons/models/deepseek_logo.svg");
    if (id.contains(QStringLiteral("gemini")))
        return QStringLiteral("assets/icons/models/gemini_logo.svg");
    return QStringLiteral("assets/icons/models/gpt_logo.svg");
}

bool isModelLogoTinted(const QString &modelId)
{
    return modelLogoAsset(modelId).endsWith(QStringLiteral("gpt_logo.svg"));
}

QString assistantLabel(const QString &modelName, const QString &displayName, const QString &modelId,
                       const QString &fallback)
{
    for (const QString *candidate : {&modelName, &displayName, &modelId}) {
        const QString trimmed = candidate->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return fallback;
}

double typingDotSwell(double t, int index)
{
    double phase = std::fmod(t - 0.18 * index, 1.0);
    if (phase < 0)
        phase += 1.0;
    const double x = std::sin(std::numbers::pi * phase);
    return std::isfinite(x) && x > 0 ? x : 0;
}

} // namespace vesk::AiMessageRules
