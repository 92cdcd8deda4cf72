// Qt Quick Test main of the board screen: the kit's and the tasks' QML modules compiled in, the
// bundled fonts and translations, the stand-in backend on a loopback port with the demo account
// signed in, and the board view model over it with a shell of the test's own ("harness": the
// board's screen model, what the stand-in stores, the shell's permission and notices).
// Screenshots land in <build>/screenshots/tasks.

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
#include "tasks/board/task_board_screen_model.h"
#include "tasks/board/task_board_shell_access.h"
#include "tasks/board/task_board_view_model.h"
#include "tasks/data/dio_task_repository.h"
#include "tasks/data/task_cache_service.h"
#include "ui_kit/overlays/app_overlay_registry.h"

#include <QDir>
#include <QJsonArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();
extern void qml_register_types_Vesk_Tasks();

namespace {

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

// The shell the board follows: the demo user's own workspace with its website project.
class Shell : public vesk::TaskBoardShellAccess
{
public:
    std::optional<QString> currentWorkspaceId() const override
    {
        return latin(vesk::dev::WorkspaceStore::kOwnWorkspaceId);
    }
    // The selection is the one part of the shell's place that moves, as the workspace is a
    // constant.
    std::optional<QString> selectedProjectId() const override { return project; }
    bool workspaceCanManageProjects() const override { return canManage; }
    // No project role is given, so canManage is the one permission a test can switch.
    std::optional<QString> selectedProjectRole() const override { return std::nullopt; }
    // Counts a refusal only here, where an action asks for the right; workspaceCanManageProjects
    // answers the same question without counting. With canManage false, two refused actions leave
    // denied at 2.
    bool ensureCanManageProjects() override
    {
        if (!canManage)
            ++denied;
        return canManage;
    }
    void selectProject(const QString &projectId) override
    {
        // Stored before the signal, so that a listener reading selectedProjectId already gets the
        // new project. The signal goes out even when the same project is chosen again.
        project = projectId;
        Q_EMIT changed();
    }

    std::optional<QString> project = latin(vesk::dev::WorkspaceStore::kWebsiteProjectId);
    bool canManage = true;
    int denied = 0;
};

} // namespace

// What the board's tests read of the world around the screen.
class Harness : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vesk::TaskBoardScreenModel *board READ board CONSTANT)
    Q_PROPERTY(QString websiteProjectId READ websiteProjectId CONSTANT)
    Q_PROPERTY(int deniedNotices READ deniedNotices NOTIFY changed)

public:
    vesk::TaskBoardScreenModel *board() const { return board_; }
    static QString websiteProjectId()
    {
        return latin(vesk::dev::WorkspaceStore::kWebsiteProjectId);
    }
    int deniedNotices() const { return shell_ ? shell_->denied : 0; }

    // Takes plain pointers that Setup goes on owning. It has to run before any QML reads the
    // harness: board is a CONSTANT property, so a binding would not notice a later change. The
    // stored... and setCanManage calls use the pointers unchecked.
    void attach(vesk::TaskBoardScreenModel *board, Shell *shell, vesk::dev::DevServer *server)
    {
        board_ = board;
        shell_ = shell;
        server_ = server;
    }

    // The list the stand-in keeps the task in, and its position there.
    Q_INVOKABLE QString storedColumn(const QString &taskId) const
    {
        const QJsonObject *task = server_->taskStore().task(taskId);
        // An unknown task id gives an empty string instead of an error, and so does a task without
        // a list.
        return task ? task->value(QStringLiteral("column_id")).toString() : QString();
    }
    Q_INVOKABLE QString storedStatus(const QString &taskId) const
    {
        const QJsonObject *task = server_->taskStore().task(taskId);
        return task ? task->value(QStringLiteral("status")).toString() : QString();
    }
    // The titles of the website board's lists on the stand-in, in order.
    Q_INVOKABLE QStringList storedColumnTitles() const
    {
        QStringList titles;
        for (const QJsonObject &column :
             server_->taskStore().columns.value(latin(vesk::dev::TaskStore::kWebsiteBoardId)))
            titles.append(column.value(QStringLiteral("title")).toString());
        return titles;
    }
    Q_INVOKABLE void setCanManage(bool value)
    {
        shell_->canManage = value;
        // Two objects have to hear of it: the shell's signal is for those that follow the shell,
        // the harness's own is for QML bindings on its properties. The flag is set first, so both
        // read the new value.
        Q_EMIT shell_->changed();
        Q_EMIT changed();
    }
    // More cards for fuller screenshots: copies of the pricing task in the to-do list.
    Q_INVOKABLE void addCards(int count)
    {
        vesk::dev::TaskStore &store = server_->taskStore();
        // Taken by value, since the appends below may move the tasks the pointer refers to. The
        // pricing task must still be in the store, as the pointer is not checked.
        const QJsonObject copy = *store.task(latin(vesk::dev::TaskStore::kCopyTaskId));
        const QStringList titles{QStringLiteral("بازبینی متن صفحهٔ قیمت‌ها"),
                                 QStringLiteral("Publish the release notes"),
                                 QStringLiteral("طراحی آیکون‌های تازه"),
                                 QStringLiteral("Fix the sign-in redirect")};
        // Titles repeat after the fourth and priorities alternate: card 5 gets title 5 % 4 = 1,
        // position 15 and priority low. Ids count from 0 at each call, so a second call gives the
        // same ids again. Only the store is written; nothing here tells the board model about the
        // new cards.
        for (int i = 0; i < count; ++i) {
            QJsonObject task = copy;
            task.insert(QStringLiteral("id"), QStringLiteral("extra-card-%1").arg(i));
            task.insert(QStringLiteral("title"), titles.at(i % titles.size()));
            task.insert(QStringLiteral("column_id"), latin(vesk::dev::TaskStore::kTodoColumnId));
            task.insert(QStringLiteral("position"), 10 + i);
            task.insert(QStringLiteral("status"), QStringLiteral("todo"));
            task.insert(QStringLiteral("priority"),
                        i % 2 ? QStringLiteral("low") : QStringLiteral("medium"));
            store.tasks.append(task);
        }
    }
    Q_INVOKABLE QString designTaskId() const { return latin(vesk::dev::TaskStore::kDesignTaskId); }
    Q_INVOKABLE QString copyTaskId() const { return latin(vesk::dev::TaskStore::kCopyTaskId); }
    Q_INVOKABLE QString doneColumnId() const { return latin(vesk::dev::TaskStore::kDoneColumnId); }
    Q_INVOKABLE QString doingColumnId() const
    {
        return latin(vesk::dev::TaskStore::kDoingColumnId);
    }
    Q_INVOKABLE QString cancelledColumnId() const
    {
        return latin(vesk::dev::TaskStore::kCancelledColumnId);
    }

Q_SIGNALS:
    void changed();

private:
    vesk::TaskBoardScreenModel *board_ = nullptr;
    Shell *shell_ = nullptr;
    vesk::dev::DevServer *server_ = nullptr;
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    // Quick Test finds this slot and the two below by name through the meta-object, so a renamed
    // one is simply not called. This one runs before there is a QML engine; the members with
    // initialisers were already built with Setup, before the environment changes here.
    void applicationAvailable()
    {
        vesk::LogFacility::instance().setPrinting(false);
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        qputenv("VESK_TEST_MODE", "1");
        // Calling the generated registration functions by hand also makes the linker keep the
        // modules when they come from static libraries.
        qml_register_types_Vesk_Core();
        qml_register_types_Vesk_UiKit();
        qml_register_types_Vesk_Tasks();
        vesk::AppFonts::loadBundled();
        translations_.initialize(QStringLiteral("fa"));
        server_ = std::make_unique<vesk::dev::DevServer>();
        server_->listenLocal();
        connect();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // From here on the disk guard is on too, which is why the files of the setup above are
        // written before this call.
        vesk::test::installQuickTestQmlWarningGate();
        vesk::test::prepareViewTestEngine(engine, QStringLiteral(VESK_SCREENSHOT_DIR), &harness_,
                                          translations_, logger_, holidays_, overlays_);
    }

    void cleanupTestCase()
    {
        screen_.reset();
        viewModel_.reset();
    }

private:
    // Hides QObject::connect inside this class, so a signal connection made here needs the
    // QObject:: prefix.
    void connect()
    {
        using namespace vesk;
        client_ = test::storedTokenClient(server_->baseAddress(), gate_, connectivity_,
                                          translations_, logger_, storage_);
        // Signed in before the view model starts, so that its first requests already have a
        // session.
        test::signInDemo(*client_, storage_);
        repository_ =
            std::make_unique<DioTaskRepository>(*client_, taskCache_, translations_, logger_);
        viewModel_ = std::make_unique<TaskBoardViewModel>(
            TaskBoardServices{*repository_, taskCache_, translations_, shell_, logger_});
        viewModel_->start();
        screen_ = std::make_unique<TaskBoardScreenModel>(*viewModel_, shell_);
        harness_.attach(screen_.get(), &shell_, server_.get());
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
    std::unique_ptr<vesk::TaskBoardViewModel> viewModel_;
    std::unique_ptr<vesk::TaskBoardScreenModel> screen_;
    Harness harness_;
};

QUICK_TEST_MAIN_WITH_SETUP(task_board_views, Setup)

#include "task_board_quick_test_main.moc"
