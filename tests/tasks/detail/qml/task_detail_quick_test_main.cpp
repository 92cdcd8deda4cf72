// Qt Quick Test main of the task detail dialog: the kit's, chat's, media's and the detail's QML
// modules compiled in, the bundled fonts and translations, the stand-in backend on a loopback
// port with the demo account signed in, the detail notifier over its task repository with a
// shell of the test's own, and the window's task dialog openers over the engine's unique
// dialogs ("harness"). Screenshots land in <build>/screenshots/tasks.

#include "task_detail_environment.h"

#include "core/app/app_fonts.h"
#include "core/i18n/translation_service.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "core/providers/engine_services.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/protected_store.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/dev_server.h"
#include "devserver/task_store.h"
#include "support/demo_session.h"
#include "support/qml_warning_gate.h"
#include "support/view_test_engine.h"
#include "tasks/data/dio_task_repository.h"
#include "tasks/data/task_cache_service.h"
#include "tasks/detail/task_detail_left_panel_state.h"
#include "tasks/task_dialog_openers.h"
#include "ui_kit/overlays/app_dialogs.h"
#include "ui_kit/overlays/app_overlay_registry.h"

#include <QJsonArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtQml/qqml.h>
#include <QtQuickTest>

#include <memory>

// Qt generates these registration functions for its QML modules and no header declares them. Setup
// calls them itself, which also gives the linker a reference to each module, so a statically
// linked one is not left out.
extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();

namespace {

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

// What the QML cases can reach of the C++ side. It owns none of the test world: Setup fills
// `detail`, `store` and `reset` in applicationAvailable(), and the invokables use them without a
// check, so none may run before that.
class Harness : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString designTaskId READ designTaskId CONSTANT)
    Q_PROPERTY(QVariant closedWith READ closedWith NOTIFY changed)
    Q_PROPERTY(QStringList toasts READ toasts NOTIFY changed)

public:
    // Borrowed from Setup; valid until cleanupTestCase() destroys the environment.
    vesk::test::TaskDetailEnvironment *detail = nullptr;
    // Asked anew on each use. A pointer taken from the store should be used at once, because
    // `reset` assigns a whole new store over the old contents.
    std::function<vesk::dev::TaskStore &()> store;
    std::function<void()> reset;

    QString designTaskId() const { return latin(vesk::dev::TaskStore::kDesignTaskId); }
    QVariant closedWith() const { return closedWith_; }
    QStringList toasts() const { return toasts_; }
    // The list grows over the whole run, as resetData() does not empty it. A case that counts
    // toasts has to start from the number it finds.
    void toast(const QString &text)
    {
        toasts_.append(text);
        Q_EMIT changed();
    }

    // What a board card's tap does: the window's openers show the task's dialog, with the
    // card's record when `withRecord`.
    Q_INVOKABLE QObject *openTask(QQuickItem *context, const QString &taskId, bool withRecord)
    {
        vesk::TaskDialogOpeners &openers = detail->openers(qmlEngine(context));
        std::optional<vesk::TaskItem> record;
        if (withRecord) {
            // An id the store does not know leaves the record empty, and the dialog then opens as
            // it would without one. The record is built from the summary of the task, not from its
            // full JSON.
            if (const QJsonObject *task = store().task(taskId))
                record = vesk::TaskItem::fromJson(vesk::dev::TaskStore::summary(*task));
        }
        // Cleared before the opening, so that the result of an earlier dialog cannot pass for this
        // one's.
        closedWith_ = QVariant();
        openers.showTaskDetailDialog(
            context, taskId, record, [this](std::optional<vesk::TaskItem> task) {
                // Closing without a task gives an empty string, which differs from the invalid
                // value set above: a case can tell "closed with nothing" from "not closed yet".
                closedWith_ = task ? QVariant(task->title) : QVariant(QString());
                Q_EMIT changed();
            });
        // The dialog is looked up by the id derived from the task's id, so the caller gets the one
        // registered for this task.
        return detail->dialogs().dialogFor(vesk::TaskDialogOpeners::detailDialogId(taskId));
    }

    // A picture pasted into the composer: bytes only, as an image data address.
    Q_INVOKABLE void stagePicture(QObject *leftPanel)
    {
        auto *panel = qobject_cast<vesk::TaskDetailLeftPanelState *>(leftPanel);
        vesk::AiPromptAttachment picture;
        picture.id = QStringLiteral("img_1");
        picture.name = QStringLiteral("screen.png");
        picture.type = QStringLiteral("image");
        picture.url = QStringLiteral(
            "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8"
            "z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
        panel->addStagedFile(picture);
    }

    Q_INVOKABLE QVariantMap serverTask(const QString &taskId) const
    {
        const QJsonObject *task = store().task(taskId);
        return task ? task->toVariantMap() : QVariantMap();
    }

    // A fresh stand-in and detail state for the next case.
    Q_INVOKABLE void resetData() { reset(); }

Q_SIGNALS:
    void changed();

private:
    // Invalid until a dialog closes, then the closing task's title, or an empty string when it
    // closed without a task.
    QVariant closedWith_;
    QStringList toasts_;
};

// Qt Quick Test calls these slots by name: applicationAvailable() once the application object
// exists, qmlEngineAvailable() for the engine of each QML test file, and cleanupTestCase() after
// the last of them.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        using namespace vesk;
        LogFacility::instance().setPrinting(false);
        // The home and configuration folders point at the temporary folder before the server,
        // client and environment are created, so what those look up there is not the developer's
        // own.
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        qputenv("VESK_TEST_MODE", "1");
        qml_register_types_Vesk_Core();
        qml_register_types_Vesk_UiKit();
        test::TaskDetailEnvironment::registerTypes();
        AppFonts::loadBundled();
        translations_.initialize(QStringLiteral("fa"));
        // The order from here on is forced: the client needs the address the server has once it
        // listens, the sign-in needs the client, the repository needs the client too, and the
        // environment takes all of them.
        server_ = std::make_unique<dev::DevServer>();
        server_->listenLocal();
        client_ = test::storedTokenClient(server_->baseAddress(), gate_, connectivity_,
                                          translations_, logger_, storage_);
        test::signInDemo(*client_, storage_);
        repository_ =
            std::make_unique<DioTaskRepository>(*client_, taskCache_, translations_, logger_);
        detail_ =
            std::make_unique<test::TaskDetailEnvironment>(test::TaskDetailEnvironment::Services{
                *client_, *repository_, taskCache_, cache_, translations_, logger_,
                server_->baseAddress(), home_.path()});
        // The second argument is dropped, since the cases see only the texts.
        detail_->showToast = [this](const QString &text, int) { harness_.toast(text); };
        harness_.detail = detail_.get();
        harness_.store = [this]() -> dev::TaskStore & { return server_->taskStore(); };
        harness_.reset = [this] {
            // Only the store's contents are replaced; the server, its address and the sign-in
            // stay. The cached tasks and the notifier's copy must go as well, or the next opening
            // would start from what the previous case left.
            server_->taskStore() = dev::TaskStore::demo();
            taskCache_.clear();
            detail_->notifier().forgetTask(latin(dev::TaskStore::kDesignTaskId));
        };
    }

    // Each QML test file brings a new engine, while the server, the caches and the notifier of
    // applicationAvailable() are shared by all of them. That is why cases need resetData() to
    // start afresh.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        vesk::test::installQuickTestQmlWarningGate();
        vesk::test::prepareViewTestEngine(engine, QStringLiteral(VESK_SCREENSHOT_DIR), &harness_,
                                          translations_, logger_, holidays_, overlays_);
        detail_->install(engine);
    }

    // The application object lives inside the test main's run and Setup outlives it, so the
    // environment and its dialogs are taken down here, while the application still exists.
    void cleanupTestCase() { detail_.reset(); }

private:
    QTemporaryDir home_;
    std::shared_ptr<vesk::AppLogger> logger_ = vesk::AppLogger::create();
    vesk::TranslationService translations_;
    vesk::ShamsiHolidayStore holidays_{vesk::ShamsiHolidayStore::shippedFolder()};
    vesk::AppOverlayRegistry overlays_{nullptr};
    std::unique_ptr<vesk::dev::DevServer> server_;
    vesk::ReleaseGate gate_;
    std::unique_ptr<vesk::ConnectivityService> connectivity_;
    std::unique_ptr<vesk::ApiClient> client_;
    // These lines depend on their order: cache_ is built on storage_ and taskCache_ on cache_.
    // repository_ and detail_ follow, so that they are destroyed before the caches they were
    // given.
    vesk::SecureStorageService storage_{std::make_shared<vesk::MemoryProtectedStore>(), logger_};
    vesk::LocalCacheService cache_{logger_, &storage_};
    vesk::TaskCacheService taskCache_{cache_, logger_};
    std::unique_ptr<vesk::DioTaskRepository> repository_;
    std::unique_ptr<vesk::test::TaskDetailEnvironment> detail_;
    Harness harness_;
};

QUICK_TEST_MAIN_WITH_SETUP(task_detail_views, Setup)

#include "task_detail_quick_test_main.moc"
