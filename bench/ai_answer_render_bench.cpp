// Streams a 20,000-character answer (headings, paragraphs in Persian and English, lists, quotes,
// rules, inline code and fenced code blocks) into the conversation's message rows at 50 tokens
// every 100 ms (5 every 10 ms; each token its own partial message, as the assistant's stream
// publishes them), the way the conversation page shows it: the rows of AiChatMessageColumn
// over the view model's list model, which is handed the whole message list with every token.
// A new frame is asked for as soon as one is swapped, so that the time between two frames is
// what a frame costs; prints the median, 99th-percentile and longest time between frames at
// rest and while streaming, and the time each token's update holds the GUI thread. Run it
// under a display (xvfb-run) with the renderer to measure; see docs/benchmarks.md.
//
// With "--code-megabytes N" the answer is instead a short paragraph and one fenced code block
// of N megabytes, streamed in pieces of 4,096 characters: the longest hold of the GUI thread
// is then what a huge block costs.

#include "ai/screens/messages/ai_message_list_model.h"
#include "bench_stats.h"
#include "core/app/app_fonts.h"
#include "core/i18n/translation_service.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/logging/app_logger.h"
#include "core/providers/engine_services.h"
#include "ui_kit/overlays/app_overlay_registry.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();
extern void qml_register_types_Vesk_Media();
extern void qml_register_types_Vesk_Chat();
extern void qml_register_types_Vesk_Ai();

using vesk::AiMessage;
using vesk::AiMessageRoleModel;

namespace {

constexpr int kAnswerLength = 20000;
// 50 tokens per 100 ms, delivered as the network does: a few at a time.
constexpr int kTokensPerTick = 5;
constexpr int kTickMs = 10;

using vesk::bench::percentile;

// An answer of every block kind, repeated until it is 20,000 characters long.
QString longAnswer()
{
    // clang-format off
    const QString section = QStringLiteral(
        "## Step %1: prepare the service\n"
        "This part explains **why** the step matters, with *a little* emphasis, a ~~wrong~~ "
        "idea struck out, `inline/code-path` and [a link](https://example.com/docs).\n"
        "این بند به فارسی توضیح می‌دهد که چرا این گام مهم است و چه چیزی باید بررسی شود.\n\n"
        "1. Install the packages\n2. Check the `config.yaml` file\n"
        "- first point\n  - nested point\n    - deepest point\n"
        "> Remember to take a backup first.\n---\n"
        "```bash\ndocker compose pull\ndocker compose up -d\n\tdocker ps --format '{{.Names}}'\n```\n");
    // clang-format on
    QString text;
    for (int n = 1; text.size() < kAnswerLength; ++n)
        text += section.arg(n);
    return text.left(kAnswerLength);
}

// A paragraph and a fenced code block of about `megabytes` megabytes, closed.
QString hugeCodeAnswer(int megabytes)
{
    QString code;
    const QString line =
        QStringLiteral("    result = compute(values[index], offset + index) # step\n");
    code.reserve(qsizetype(megabytes) * 1024 * 1024 + line.size());
    while (code.size() < qsizetype(megabytes) * 1024 * 1024)
        code += line;
    return QStringLiteral("Here is the generated module:\n\n```python\n") + code +
           QStringLiteral("```\nThat is all.");
}

// The text in pieces of `size` characters.
QStringList piecesOf(const QString &text, qsizetype size)
{
    QStringList pieces;
    for (qsizetype at = 0; at < text.size(); at += size)
        pieces.append(text.mid(at, size));
    return pieces;
}

// Words with the spaces and line breaks that follow them, as the stream hands them over.
QStringList tokensOf(const QString &text)
{
    QStringList tokens;
    static const QRegularExpression token(QStringLiteral("\\S+\\s*|\\s+"));
    auto matches = token.globalMatch(text);
    while (matches.hasNext())
        tokens.append(matches.next().captured());
    return tokens;
}

const char *kView = R"(
import QtQuick
import Vesk.Ai
import Vesk.UiKit

Rectangle {
    id: root
    width: 900
    height: 800
    color: AppColors.card
    property AiMessageListModel messages: null
    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: rows.height
        // Follows the end of the answer, as the conversation page does while it streams.
        onContentHeightChanged: contentY = Math.max(0, contentHeight - height)
        AiChatMessageColumn {
            id: rows
            width: flick.width
            messages: root.messages
            layoutValues: AiPageRules.chatLayout(width)
        }
    }
}
)";

AiMessage promptMessage()
{
    AiMessage m;
    m.id = QStringLiteral("u1");
    m.role = AiMessageRoleModel::user;
    m.content = QStringLiteral(
        "یک برنامهٔ کامل برای راه‌اندازی سرویس بنویس.");
    m.formattedTime = QStringLiteral("9:04");
    return m;
}

// The answer as the stream publishes it after `text` arrived.
AiMessage partialAnswer(const QString &text)
{
    AiMessage m;
    m.id = QStringLiteral("a1");
    m.role = AiMessageRoleModel::assistant;
    m.modelId = QStringLiteral("gpt-4o");
    m.modelName = QStringLiteral("GPT-4o");
    m.formattedTime = QStringLiteral("9:05");
    m.isStreaming = true;
    m.content = text;
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    qml_register_types_Vesk_Core();
    qml_register_types_Vesk_UiKit();
    qml_register_types_Vesk_Media();
    qml_register_types_Vesk_Chat();
    qml_register_types_Vesk_Ai();
    vesk::AppFonts::loadBundled();
    vesk::TranslationService translations;
    translations.initialize(QStringLiteral("fa"));
    vesk::ShamsiHolidayStore holidays{vesk::ShamsiHolidayStore::shippedFolder()};
    vesk::AppOverlayRegistry overlays{nullptr};
    std::shared_ptr<vesk::AppLogger> logger = vesk::AppLogger::create();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    vesk::EngineServices::attach(&engine, logger).lend(translations).lend(holidays).lend(overlays);
    // The conversation's messages as the view model holds and hands them over.
    vesk::AiMessageListModel messages;
    const QString conversation = QStringLiteral("bench");
    QList<AiMessage> shownMessages{promptMessage()};
    messages.setMessages(conversation, shownMessages);

    QQmlComponent component(&engine);
    component.setData(kView, QUrl(QStringLiteral("qrc:/bench/AiAnswerRenderBench.qml")));
    QObject *root = component.createWithInitialProperties(
        {{QStringLiteral("messages"), QVariant::fromValue<QObject *>(&messages)}});
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    qobject_cast<QQuickItem *>(root)->setParentItem(window.contentItem());
    window.resize(900, 800);
    window.show();

    int codeMegabytes = 0;
    const QStringList arguments = app.arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--code-megabytes"));
        at >= 0 && at + 1 < arguments.size())
        codeMegabytes = arguments.at(at + 1).toInt();
    const QString answer = codeMegabytes > 0 ? hugeCodeAnswer(codeMegabytes) : longAnswer();
    const QStringList tokens = codeMegabytes > 0 ? piecesOf(answer, 4096) : tokensOf(answer);
    qsizetype sent = 0;
    QString shown;
    std::vector<double> idleFrames;
    std::vector<double> frames;
    std::vector<double> updates;
    QElapsedTimer clock;
    enum class Phase
    {
        settle,
        rest,
        streaming,
        done
    } phase = Phase::settle;
    int phaseFrames = 0;

    QTimer ticks;
    ticks.setInterval(kTickMs);
    QObject::connect(&ticks, &QTimer::timeout, &app, [&] {
        for (int i = 0; i < kTokensPerTick && sent < tokens.size(); ++i) {
            shown += tokens.at(sent++);
            // Each token is its own partial message, placed over the previous one in a copy of
            // the list, as the view model merges it; the whole list goes to the rows.
            QElapsedTimer update;
            update.start();
            QList<AiMessage> next = shownMessages;
            next[1] = partialAnswer(shown);
            shownMessages = next;
            messages.setMessages(conversation, shownMessages);
            updates.push_back(double(update.nsecsElapsed()) / 1e6);
        }
        if (sent >= tokens.size()) {
            ticks.stop();
            // The stream's end: the answer stops streaming.
            QList<AiMessage> next = shownMessages;
            next[1].isStreaming = false;
            shownMessages = next;
            messages.setMessages(conversation, shownMessages);
            QTimer::singleShot(500, &app, [&] {
                phase = Phase::done;
                app.quit();
            });
        }
    });

    // The prompt alone at rest first (nothing arriving), then the answer streaming below it.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] {
        switch (phase) {
        case Phase::settle:
            if (++phaseFrames == 30) {
                phase = Phase::rest;
                phaseFrames = 0;
                clock.start();
            }
            break;
        case Phase::rest:
            idleFrames.push_back(double(clock.nsecsElapsed()) / 1e6);
            clock.restart();
            if (++phaseFrames == 200) {
                phase = Phase::streaming;
                // The prompt's answer starts as the view model's placeholder.
                shownMessages.append(partialAnswer(QString()));
                messages.setMessages(conversation, shownMessages);
                ticks.start();
            }
            break;
        case Phase::streaming:
            frames.push_back(double(clock.nsecsElapsed()) / 1e6);
            clock.restart();
            break;
        case Phase::done:
            return;
        }
        // The next frame as soon as this one is on screen.
        window.update();
    });
    window.update();

    app.exec();
    std::printf("answer: %lld characters in %lld tokens, %d tokens per %d ms\n",
                qint64(answer.size()), qint64(tokens.size()), kTokensPerTick * 100 / kTickMs, 100);
    const auto longest = [](const std::vector<double> &values) {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    };
    std::printf("at rest: %zu frames, median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n",
                idleFrames.size(), percentile(idleFrames, 0.5), percentile(idleFrames, 0.99),
                longest(idleFrames));
    std::printf("streaming: %zu frames, median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n",
                frames.size(), percentile(frames, 0.5), percentile(frames, 0.99), longest(frames));
    std::printf("one token's update on the GUI thread: median %.3f ms, 99th percentile %.3f ms, "
                "longest %.3f ms\n",
                percentile(updates, 0.5), percentile(updates, 0.99), longest(updates));
    delete root;
    return 0;
}
