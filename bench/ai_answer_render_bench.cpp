// Streams a 20,000-character answer (headings, paragraphs in Persian and English, lists, quotes,
// rules, inline code and fenced code blocks) into an answer bubble at 50 tokens every 100 ms
// (5 every 10 ms; each token its own partial message, as the assistant's stream publishes
// them), while the window draws continuously, and prints the
// median, 99th-percentile and longest time between frames and the longest time one update of
// the text held the GUI thread. Run it under a display (xvfb-run) with the renderer to
// measure; see the README.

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

namespace {

constexpr int kAnswerLength = 20000;
// 50 tokens per 100 ms, delivered as the network does: a few at a time.
constexpr int kTokensPerTick = 5;
constexpr int kTickMs = 10;

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5));
    return values.at(at);
}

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
    width: 900
    height: 800
    color: AppColors.card
    property alias bubble: bubble
    // Keeps the window drawing every frame, as a scrolling page does.
    Rectangle {
        width: 8
        height: 8
        color: AppColors.primary
        NumberAnimation on x {
            from: 0
            to: 880
            duration: 2000
            loops: Animation.Infinite
        }
    }
    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        contentHeight: bubble.implicitHeight
        // Follows the end of the answer, as the conversation page does while it streams.
        contentY: Math.max(0, contentHeight - height)
        AiAssistantMessageBubble {
            id: bubble
            maxWidth: 860
            x: 20
        }
    }
}
)";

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
    QQmlComponent component(&engine);
    component.setData(kView, QUrl(QStringLiteral("qrc:/bench/AiAnswerRenderBench.qml")));
    QObject *root = component.create();
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    qobject_cast<QQuickItem *>(root)->setParentItem(window.contentItem());
    window.resize(900, 800);
    window.show();
    QObject *bubble = root->property("bubble").value<QObject *>();

    const QString answer = longAnswer();
    const QStringList tokens = tokensOf(answer);
    qsizetype sent = 0;
    QString shown;
    std::vector<double> frames;
    std::vector<double> updates;
    QElapsedTimer frameClock;
    bool streaming = false;
    int settleFrames = 0;

    QTimer ticks;
    ticks.setInterval(kTickMs);
    QObject::connect(&ticks, &QTimer::timeout, &app, [&] {
        for (int i = 0; i < kTokensPerTick && sent < tokens.size(); ++i) {
            shown += tokens.at(sent++);
            // Each token is its own partial message, as the answer stream publishes them.
            QElapsedTimer update;
            update.start();
            bubble->setProperty(
                "message", QVariantMap{{QStringLiteral("id"), QStringLiteral("a")},
                                       {QStringLiteral("role"), QStringLiteral("assistant")},
                                       {QStringLiteral("modelName"), QStringLiteral("GPT-4o")},
                                       {QStringLiteral("formattedTime"), QStringLiteral("9:05")},
                                       {QStringLiteral("isStreaming"), true},
                                       {QStringLiteral("content"), shown}});
            updates.push_back(double(update.nsecsElapsed()) / 1e6);
        }
        if (sent >= tokens.size()) {
            ticks.stop();
            QTimer::singleShot(500, &app, [&] {
                streaming = false;
                app.quit();
            });
        }
    });

    // The same window at rest first (the last answer shown, nothing arriving), for comparison.
    std::vector<double> idleFrames;
    QElapsedTimer idleClock;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] {
        if (!streaming) {
            if (settleFrames < 0)
                return;
            ++settleFrames;
            if (settleFrames == 30)
                idleClock.start();
            else if (settleFrames > 30) {
                idleFrames.push_back(double(idleClock.nsecsElapsed()) / 1e6);
                idleClock.restart();
            }
            if (settleFrames == 230) {
                settleFrames = -1;
                streaming = true;
                frameClock.start();
                ticks.start();
            }
            return;
        }
        frames.push_back(double(frameClock.nsecsElapsed()) / 1e6);
        frameClock.restart();
    });

    app.exec();
    std::printf("answer: %lld characters in %lld tokens, %d tokens per %d ms\n",
                qint64(answer.size()), qint64(tokens.size()), kTokensPerTick * 100 / kTickMs, 100);
    std::printf("at rest: %zu frames, median %.2f ms, 99th percentile %.2f ms\n", idleFrames.size(),
                percentile(idleFrames, 0.5), percentile(idleFrames, 0.99));
    std::printf("frames: %zu, median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n",
                frames.size(), percentile(frames, 0.5), percentile(frames, 0.99),
                frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end()));
    std::printf("one token's update on the GUI thread: median %.3f ms, 99th percentile %.3f ms, "
                "longest %.3f ms\n",
                percentile(updates, 0.5), percentile(updates, 0.99),
                updates.empty() ? 0.0 : *std::max_element(updates.begin(), updates.end()));
    delete root;
    return 0;
}
