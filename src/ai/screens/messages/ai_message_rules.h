#pragma once

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// The measurements and small decisions of the AI conversation's message views: how wide a
// bubble is from its measured texts, the box of a picture thumbnail, the picture's aspect from
// its bytes, a code block's label, lines and gutter, a model's logo and an answer's label.
namespace AiMessageRules {

// The width a bubble may take: what the row offers, or 840 when that is unbounded or no number.
double offeredWidth(double offered);

// What an answer's bubble width depends on, measured by the view.
struct AssistantWidthInput
{
    double offered = 0;
    // The content laid out at assistantTextWidth(offered); ignored for a blank content.
    double contentWidth = 0;
    bool contentBlank = true;
    double labelWidth = 0;
    double timeWidth = 0;
    // The "generating" label's width while the answer streams, else none.
    std::optional<double> generatingWidth{};
    // A fence anywhere in the content, or a thought, takes the whole width.
    bool hasFence = false;
    bool hasThought = false;
};
double assistantTextWidth(double offered);
double assistantBubbleWidth(const AssistantWidthInput &input);

// What a prompt's bubble width depends on.
struct UserWidthInput
{
    double offered = 0;
    // The content laid out at userTextWidth(offered).
    double contentWidth = 0;
    double timeWidth = 0;
    // The chips' names (projects left out), each on one line at most userTextWidth wide.
    QList<double> attachmentNameWidths{};
    // imageSlotWidth of each picture attachment.
    QList<double> imageWidths{};
};
double userTextWidth(double offered);
double userBubbleWidth(const UserWidthInput &input);

// The width a picture attachment reserves in its prompt's bubble: 240 while its aspect is not
// known, else 200 × aspect within 120 ... 280.
double imageSlotWidth(std::optional<double> aspect);
// The thumbnail's box: wide pictures 280 across, the others 200 high.
QSizeF imagePreviewBox(double aspect);
// Width over height from a PNG's header, else from the decoded picture; 1.6 when neither works.
double computeImageAspect(const QByteArray &bytes);

// One fenced code block as drawn: the label ("code" without a language), the lines (trailing
// whitespace of the code dropped) and the width of the line-number gutter.
// A code block draws at most this many lines and characters; a longer one shows its beginning,
// is read whole in the long-text view and copied whole. Laying out megabytes of code, with a
// number for every line, held the GUI thread for hundreds of milliseconds at a time.
inline constexpr int kShownCodeLines = 200;
inline constexpr qsizetype kShownCodeChars = 16000;

struct CodeBlockLayout
{
    QString label{};
    // The lines drawn: all of them, or the first ones within the limits.
    QStringList lines{};
    int gutterWidth = 36;
    // How many lines the code has, and whether some are not drawn.
    int totalLines = 0;
    bool cut = false;
};
CodeBlockLayout codeBlockLayout(const QString &language, const QString &code);
int codeGutterWidth(int lineCount);
// A code line as shown: tabs as two spaces, an empty line as one space.
QString codeLineDisplay(const QString &line);

// The provider logo of a model id; only the GPT logo is tinted with the text colour.
QString modelLogoAsset(const QString &modelId);
bool isModelLogoTinted(const QString &modelId);

// The model name over an answer: the message's model name, else the row's display name, else
// the model id (each trimmed, when not blank), else the fallback.
QString assistantLabel(const QString &modelName, const QString &displayName, const QString &modelId,
                       const QString &fallback);

// A dot of the typing indicator at animation value t (0..1): 0 at rest, 1 at its peak.
double typingDotSwell(double t, int index);

} // namespace AiMessageRules

} // namespace vesk
