// Scrolls the message list over a room of 10,000 of the stand-in's messages from the newest
// to the oldest, one step of --step pixels (default 120) per frame, and prints the median and
// 99th-percentile time between frames and the resident memory: with the list empty, after the
// room is loaded and after the scroll. Run it under a display (xvfb-run) with the renderer to
// measure; see docs/benchmarks.md.

#include "bench_stats.h"
#include "chat/data/chat_message_model.h"
#include "chat/screens/thread/chat_message_list_model.h"
#include "core/app/app_fonts.h"
#include "core/i18n/translation_service.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/logging/app_logger.h"
#include "core/providers/engine_services.h"
#include "devserver/chat_store.h"
#include "devserver/workspace_store.h"
#include "ui_kit/overlays/app_overlay_registry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

// Each swapped frame drives the run: a handler on the window's frameSwapped signal moves through
// the phases and asks for the next frame, so the loop feeds itself until the scroll reaches the
// top. Before that, main builds the QML scene with its services in place and prepares the
// messages, which enter the model only after the empty list has settled. Once the event loop ends,
// the collected intervals and memory readings are printed. The registration functions declared
// here have to run before the scene is created.
extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();
extern void qml_register_types_Vesk_Media();
extern void qml_register_types_Vesk_Chat();

namespace {

constexpr int kMessages = 10000;

// The kernel gives the figure in kB, so a line "VmRSS: 204800 kB" becomes 200.0. If the file can't
// be opened or has no such line, the result is 0.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

using vesk::bench::percentile;

QList<vesk::ChatMessageModel> standInRoom()
{
    vesk::dev::ChatStore store = vesk::dev::ChatStore::demo();
    const QString room = QString::fromLatin1(vesk::dev::ChatStore::kGroupRoomId);
    store.generateMessages(room, kMessages);
    const QList<QJsonObject> all = store.messages.value(room);
    QList<vesk::ChatMessageModel> messages;
    messages.reserve(kMessages);
    // Only the newest kMessages are kept, whatever the demo room held before: with 10,040 in the
    // list, the copy starts at index 40. The list must hold at least kMessages, or the start index
    // would be negative.
    for (qsizetype i = all.size() - kMessages; i < all.size(); ++i)
        messages.append(vesk::ChatMessageModel::fromJson(all.at(i)));
    return messages;
}

// The alias on the root lets main reach the message list through root's "list" property, so
// renaming it here means changing that lookup too.
const char *kView = R"(
import QtQuick
import Vesk.Chat
import Vesk.UiKit

Rectangle {
    width: 900
    height: 800
    color: AppColors.card
    property alias list: thread
    ChatMessageList {
        id: thread
        anchors.fill: parent
        composerHeight: 60
        listModel: ChatMessageListModel {
            threadKey: "bench"
        }
    }
}
)";

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    double step = 120;
    const QStringList arguments = app.arguments();
    const qsizetype stepAt = arguments.indexOf(QStringLiteral("--step"));
    // A trailing --step with no value after it leaves the default of 120.
    if (stepAt >= 0 && stepAt + 1 < arguments.size())
        step = arguments.at(stepAt + 1).toDouble();

    qml_register_types_Vesk_Core();
    qml_register_types_Vesk_UiKit();
    qml_register_types_Vesk_Media();
    qml_register_types_Vesk_Chat();
    vesk::AppFonts::loadBundled();
    // These objects are declared before the engine, so they are destroyed after it and outlive the
    // QML that uses them.
    vesk::TranslationService translations;
    translations.initialize(QStringLiteral("fa"));
    vesk::ShamsiHolidayStore holidays{vesk::ShamsiHolidayStore::shippedFolder()};
    vesk::AppOverlayRegistry overlays{nullptr};
    std::shared_ptr<vesk::AppLogger> logger = vesk::AppLogger::create();

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    vesk::EngineServices::attach(&engine, logger).lend(translations).lend(holidays).lend(overlays);
    QQmlComponent component(&engine);
    // The text comes from kView; the URL only gives it a base for relative paths and a name in
    // error messages.
    component.setData(kView, QUrl(QStringLiteral("qrc:/bench/ChatThreadBench.qml")));
    QObject *root = component.create();
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    auto *item = qobject_cast<QQuickItem *>(root);
    item->setParentItem(window.contentItem());
    window.resize(900, 800);
    window.show();

    auto *list = root->property("list").value<QQuickItem *>();
    auto *model = list->property("listModel").value<vesk::ChatMessageListModel *>();
    auto *view = list->property("view").value<QQuickItem *>();
    model->setCurrentUserId(QString::fromLatin1(vesk::dev::WorkspaceStore::kDemoUserId));

    const QList<vesk::ChatMessageModel> messages = standInRoom();
    double emptyMb = 0;
    double loadedMb = 0;
    std::vector<double> frames;
    QElapsedTimer clock;
    enum class Phase
    {
        settleEmpty,
        settleLoaded,
        scrolling,
        done
    } phase = Phase::settleEmpty;
    int settleFrames = 0;

    // With the threaded render loop this signal comes from the render thread. Having app as the
    // context object queues the handler onto the GUI thread, where the model and items may be
    // touched.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] {
        switch (phase) {
        case Phase::settleEmpty:
            if (++settleFrames < 30)
                break;
            emptyMb = residentMegabytes();
            model->setMessages(messages);
            settleFrames = 0;
            phase = Phase::settleLoaded;
            break;
        case Phase::settleLoaded:
            if (++settleFrames < 30)
                break;
            loadedMb = residentMegabytes();
            phase = Phase::scrolling;
            clock.start();
            break;
        case Phase::scrolling: {
            // The interval is taken before the next move, so it covers the frame drawn for the
            // previous one.
            frames.push_back(double(clock.nsecsElapsed()) / 1e6);
            clock.restart();
            // Read again on every frame, because a ListView can shift its origin as it replaces
            // estimated row heights with real ones.
            const double top =
                view->property("originY").toDouble() - view->property("topMargin").toDouble();
            const double y = view->property("contentY").toDouble();
            if (y <= top + 0.5) {
                phase = Phase::done;
                QTimer::singleShot(0, &app, &QCoreApplication::quit);
                break;
            }
            // The clamp makes the last step land on the top: with top at -5010 and y at -4950, a
            // step of 120 would give -5070, so -5010 is set and the next frame ends the run.
            view->setProperty("contentY", std::max(top, y - step));
            break;
        }
        case Phase::done:
            break;
        }
        // A still scene swaps no frames by itself, so without this request the settling phases
        // would never count to 30.
        window.update();
    });
    window.update();
    app.exec();

    // The first interval includes the jump from the settled bottom.
    if (!frames.empty())
        frames.erase(frames.begin());
    std::printf("messages %d, rows %d, step %.0f px, frames %zu\n", kMessages, model->rowCount(),
                step, frames.size());
    std::printf("frame time: median %.2f ms, p99 %.2f ms, max %.2f ms\n", percentile(frames, 0.5),
                percentile(frames, 0.99),
                frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end()));
    // Growth is measured from the empty list, not from the loaded one, so it includes the messages
    // themselves.
    std::printf("resident memory: empty list %.1f MB, loaded %.1f MB, after the scroll %.1f MB "
                "(growth %.1f MB)\n",
                emptyMb, loadedMb, residentMegabytes(), residentMegabytes() - emptyMb);
    // The window's content item is only the visual parent, so root is deleted by hand, while the
    // engine still exists.
    delete root;
    return 0;
}
