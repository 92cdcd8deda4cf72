// Qt Quick Test main of the task list page: the kit's, the tasks' and the task detail's QML
// modules compiled in, the bundled fonts and translations, the stand-in backend on a loopback
// port with the demo account signed in, and the feed view model over it with a shell of the
// test's own ("harness": the page's model, tasks added to the stand-in for every group, the
// window's task dialogs with the real detail dialog, the shell's project). Screenshots land in
// <build>/screenshots/tasks.

#include "tasks/detail/qml/task_detail_environment.h"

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
#include "devserver/workspace_store.h"
#include "support/demo_session.h"
#include "support/qml_warning_gate.h"
#include "support/run_task.h"
#include "support/view_test_engine.h"
#include "tasks/data/dio_task_repository.h"
#include "tasks/data/task_cache_service.h"
#include "tasks/feed/task_badge_count.h"
#include "tasks/feed/task_feed_shell_access.h"
#include "tasks/feed/task_feed_view_model.h"
#include "tasks/list/task_list_screen_model.h"
#include "tasks/task_dialog_openers.h"
#include "ui_kit/overlays/app_dialogs.h"
#include "ui_kit/overlays/app_overlay_registry.h"

#include <QDate>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqml.h>
#include <QtQuickTest>

#include <memory>

extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();
extern void qml_register_types_Vesk_Tasks();
extern void qml_register_types_Vesk_Ai();

namespace {

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

// The shell the list follows: the demo user's own workspace, its website project by name.
class Shell : public vesk::TaskFeedShellAccess
{
public:
    std::optional<QString> currentWorkspaceId() const override
    {
        return latin(vesk::dev::WorkspaceStore::kOwnWorkspaceId);
    }
    std::optional<QString> selectedProjectId() const override { return project; }
    std::optional<QString> currentUserId() const override
    {
        return latin(vesk::dev::WorkspaceStore::kDemoUserId);
    }
    std::optional<vesk::TaskProjectBadge> projectBadge(const QString &projectId) const override
    {
        if (projectId != latin(vesk::dev::WorkspaceStore::kWebsiteProjectId))
            return std::nullopt;
        return vesk::TaskProjectBadge{QStringLiteral("وب‌سایت"), QStringLiteral("web"),
                                      QStringLiteral("#3D7BF7")};
    }
    QList<vesk::TaskProjectPick> activeProjects() const override
    {
        const QString website = latin(vesk::dev::WorkspaceStore::kWebsiteProjectId);
        return {{website, *projectBadge(website)}};
    }
    void selectProject(const QString &projectId) override
    {
        project = projectId;
        Q_EMIT changed();
    }
    void clearSelectedProject() override
    {
        project.reset();
        Q_EMIT changed();
    }

    std::optional<QString> project{};
};

} // namespace

// What the list's tests read of the world around the page.
class Harness : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vesk::TaskListScreenModel *screens READ screens CONSTANT)
    Q_PROPERTY(QString websiteProjectId READ websiteProjectId CONSTANT)
    Q_PROPERTY(QString selectedProject READ selectedProject NOTIFY changed)

public:
    vesk::TaskListScreenModel *screens() const { return screens_; }
    static QString websiteProjectId()
    {
        return latin(vesk::dev::WorkspaceStore::kWebsiteProjectId);
    }
    QString selectedProject() const { return shell_->project.value_or(QString()); }

    void attach(vesk::TaskListScreenModel *screens, Shell *shell, vesk::dev::DevServer *server,
                vesk::test::TaskDetailEnvironment *detail)
    {
        screens_ = screens;
        detail_ = detail;
        shell_ = shell;
        server_ = server;
        connect(shell, &Shell::changed, this, &Harness::changed);
    }

    // The window's task dialogs the list opens, as the app has them: the real detail dialog
    // and `assignees` for a row's assignees. They go through the engine's own AppDialogs,
    // which the dialogs report back to.
    Q_INVOKABLE void useTaskDialogs(QQmlComponent *assignees)
    {
        screens_->setDialogOpeners(&detail_->openers(qmlEngine(assignees), assignees));
    }

    // Tasks of the demo user for every group: open ones due today (one at 00:01, one at 23:59),
    // tomorrow and next month, one without dates and one done; the stand-in's own tasks are
    // overdue or done already.
    Q_INVOKABLE void addGroupedTasks()
    {
        vesk::dev::TaskStore &store = server_->taskStore();
        const QJsonObject base = *store.task(latin(vesk::dev::TaskStore::kDesignTaskId));
        const QDate today = QDate::currentDate();
        const auto day = [](const QDate &date) { return date.toString(Qt::ISODate); };
        struct Added
        {
            const char *id;
            QString title;
            QString due;
            QString dueTime;
            const char *status;
            const char *priority;
        };
        const QList<Added> added{{"today-early", QStringLiteral("جلسهٔ صبحگاهی تیم"), day(today),
                                  "00:01", "todo", "high"},
                                 {"today-late", QStringLiteral("Review the pricing copy"),
                                  day(today), "23:59", "in_progress", "medium"},
                                 {"tomorrow", QStringLiteral("ارسال گزارش هفتگی"),
                                  day(today.addDays(1)), "", "todo", "low"},
                                 {"next-month", QStringLiteral("Plan the next release"),
                                  day(today.addMonths(1)), "", "todo", "none"},
                                 {"loose", QStringLiteral("ایده‌های صفحهٔ اصلی"),
                                  "", "", "todo", "none"},
                                 {"finished", QStringLiteral("Publish the release notes"),
                                  day(today), "", "done", "high"}};
        for (const Added &entry : added) {
            QJsonObject task = base;
            task.insert(QStringLiteral("id"), latin(entry.id));
            task.insert(QStringLiteral("title"), entry.title);
            task.insert(QStringLiteral("due_date"),
                        entry.due.isEmpty() ? QJsonValue() : QJsonValue(entry.due));
            task.insert(QStringLiteral("start_date"), QJsonValue());
            task.insert(QStringLiteral("due_time"),
                        entry.dueTime.isEmpty() ? QJsonValue() : QJsonValue(entry.dueTime));
            task.insert(QStringLiteral("status"), latin(entry.status));
            task.insert(QStringLiteral("priority"), latin(entry.priority));
            task.remove(QStringLiteral("can_delete"));
            store.tasks.append(task);
        }
    }
    // The stand-in's copy of a task lost its creator and the right to delete it.
    Q_INVOKABLE void makeForeign(const QString &taskId)
    {
        QJsonObject *task = server_->taskStore().task(taskId);
        task->insert(QStringLiteral("created_by"),
                     QJsonObject{{QStringLiteral("id"), QStringLiteral("someone-else")},
                                 {QStringLiteral("name"), QStringLiteral("Someone")}});
        task->remove(QStringLiteral("can_delete"));
    }
    // The dialog the list's openers show under that identifier, or null.
    Q_INVOKABLE QObject *dialogFor(const QString &id) const
    {
        return detail_->dialogs().dialogFor(id);
    }
    Q_INVOKABLE QString designTaskId() const { return latin(vesk::dev::TaskStore::kDesignTaskId); }

Q_SIGNALS:
    void changed();

private:
    vesk::TaskListScreenModel *screens_ = nullptr;
    Shell *shell_ = nullptr;
    vesk::dev::DevServer *server_ = nullptr;
    vesk::test::TaskDetailEnvironment *detail_ = nullptr;
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        vesk::LogFacility::instance().setPrinting(false);
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        qputenv("VESK_TEST_MODE", "1");
        qml_register_types_Vesk_Core();
        qml_register_types_Vesk_UiKit();
        qml_register_types_Vesk_Tasks();
        qml_register_types_Vesk_Ai();
        vesk::test::TaskDetailEnvironment::registerTypes();
        vesk::AppFonts::loadBundled();
        translations_.initialize(QStringLiteral("fa"));
        server_ = std::make_unique<vesk::dev::DevServer>();
        server_->listenLocal();
        connect();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        vesk::test::installQuickTestQmlWarningGate();
        vesk::test::prepareViewTestEngine(engine, QStringLiteral(VESK_SCREENSHOT_DIR), &harness_,
                                          translations_, logger_, holidays_, overlays_);
        detail_->install(engine);
        harness_.attach(screen_.get(), &shell_, server_.get(), detail_.get());
    }

    void cleanupTestCase()
    {
        // The list's model lets go of the openers before they go.
        screen_.reset();
        detail_.reset();
        viewModel_.reset();
        badge_.reset();
    }

private:
    void connect()
    {
        using namespace vesk;
        client_ = test::storedTokenClient(server_->baseAddress(), gate_, connectivity_,
                                          translations_, logger_, storage_);
        test::signInDemo(*client_, storage_);
        repository_ =
            std::make_unique<DioTaskRepository>(*client_, taskCache_, translations_, logger_);
        badge_ = std::make_unique<TaskBadgeCount>(
            TaskBadgeCount::Services{*repository_, cache_, shell_});
        badge_->start();
        viewModel_ = std::make_unique<TaskFeedViewModel>(TaskFeedServices{
            *repository_, taskCache_, cache_, translations_, shell_, logger_, badge_.get()});
        viewModel_->start();
        detail_ =
            std::make_unique<test::TaskDetailEnvironment>(test::TaskDetailEnvironment::Services{
                *client_, *repository_, taskCache_, cache_, translations_, logger_,
                server_->baseAddress(), home_.path()});
        screen_ = std::make_unique<TaskListScreenModel>(
            TaskListScreenModel::Services{*viewModel_, shell_, translations_, badge_.get(),
                                          QUrl(QStringLiteral("https://app.vesk.example"))});
    }

    QTemporaryDir home_;
    std::shared_ptr<vesk::AppLogger> logger_ = vesk::AppLogger::create();
    vesk::TranslationService translations_;
    vesk::ShamsiHolidayStore holidays_{vesk::ShamsiHolidayStore::shippedFolder()};
    vesk::AppOverlayRegistry overlays_{nullptr};
    std::unique_ptr<vesk::dev::DevServer> server_;
    vesk::ReleaseGate gate_;
    std::unique_ptr<vesk::ConnectivityService> connectivity_;
    std::unique_ptr<vesk::ApiClient> client_;
    vesk::SecureStorageService storage_{std::make_shared<vesk::MemoryProtectedStore>(), logger_};
    vesk::LocalCacheService cache_{logger_, &storage_};
    vesk::TaskCacheService taskCache_{cache_, logger_};
    std::unique_ptr<vesk::DioTaskRepository> repository_;
    Shell shell_;
    std::unique_ptr<vesk::TaskBadgeCount> badge_;
    std::unique_ptr<vesk::TaskFeedViewModel> viewModel_;
    std::unique_ptr<vesk::test::TaskDetailEnvironment> detail_;
    std::unique_ptr<vesk::TaskListScreenModel> screen_;
    Harness harness_;
};

QUICK_TEST_MAIN_WITH_SETUP(task_list_views, Setup)

#include "task_list_quick_test_main.moc"
