// Qt Quick Test main of the create-task dialog: the kit's and the tasks' QML modules compiled
// in, the bundled fonts and translations, the stand-in backend on a loopback port with the demo
// account signed in, and the creation form over it with a shell of the test's own ("harness":
// the dialog's state, a fresh one per test). Screenshots land in <build>/screenshots/tasks.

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
#include "devserver/workspace_store.h"
#include "support/demo_session.h"
#include "support/qml_warning_gate.h"
#include "support/view_test_engine.h"
#include "tasks/create/create_task_dialog_state.h"
#include "tasks/create/task_creation_shell_access.h"
#include "tasks/create/task_creation_view_model.h"
#include "tasks/data/dio_task_repository.h"
#include "tasks/data/task_cache_service.h"
#include "ui_kit/overlays/app_overlay_registry.h"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqml.h>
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

// The demo user in the own workspace with its website project selected.
class Shell : public vesk::TaskCreationShellAccess
{
public:
    std::optional<QString> currentWorkspaceId() const override
    {
        return latin(vesk::dev::WorkspaceStore::kOwnWorkspaceId);
    }
    std::optional<vesk::TaskUser> currentUser() const override
    {
        return vesk::TaskUser{.id = latin(vesk::dev::WorkspaceStore::kDemoUserId),
                              .name = QStringLiteral("سارا احمدی"),
                              .displayName = QStringLiteral("سارا احمدی"),
                              .username = QStringLiteral("sara")};
    }
    std::optional<QString> selectedProjectId() const override
    {
        return latin(vesk::dev::WorkspaceStore::kWebsiteProjectId);
    }
    QList<vesk::ProjectModel> projects() const override
    {
        // The single project has the same id that selectedProjectId() returns, so the selection
        // can be found in the list.
        vesk::ProjectModel project;
        project.id = latin(vesk::dev::WorkspaceStore::kWebsiteProjectId);
        project.name = QStringLiteral("وب‌سایت");
        return {project};
    }
};

} // namespace

class Harness : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vesk::CreateTaskDialogState *dialogState READ dialogState NOTIFY changed)

public:
    // Null until the first freshDialog() call. The harness keeps ownership, and the pointer dies
    // with the next freshDialog().
    vesk::CreateTaskDialogState *dialogState() const { return state_.get(); }

    // Must run before freshDialog(), because calling an empty std::function throws.
    void attach(std::function<std::unique_ptr<vesk::CreateTaskDialogState>()> make)
    {
        make_ = std::move(make);
    }

    // A fresh dialog state over the form, its choices loading.
    Q_INVOKABLE void freshDialog()
    {
        // make_() finishes before the assignment destroys the previous state, so for a moment two
        // dialog states stand over the same form.
        state_ = make_();
        state_->open(std::nullopt, std::nullopt, std::nullopt);
        // Emitted after open(), so bindings that read the property again find a state that is
        // already opened.
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    std::function<std::unique_ptr<vesk::CreateTaskDialogState>()> make_;
    std::unique_ptr<vesk::CreateTaskDialogState> state_;
};

// Qt Quick Test finds these hooks by name through the meta-object, so they must stay slots with
// exactly these names; a renamed one is simply not called.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        vesk::LogFacility::instance().setPrinting(false);
        // Home and config lookups from here on land in the temporary folder, which is deleted
        // along with Setup. Members with initialisers in the class body, such as logger_ and
        // holidays_, were constructed before this.
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        qputenv("VESK_TEST_MODE", "1");
        qml_register_types_Vesk_Core();
        qml_register_types_Vesk_UiKit();
        qml_register_types_Vesk_Tasks();
        vesk::AppFonts::loadBundled();
        translations_.initialize(QStringLiteral("fa"));
        server_ = std::make_unique<vesk::dev::DevServer>();
        // The server listens before its address is read for the client below.
        server_->listenLocal();
        using namespace vesk;
        client_ = test::storedTokenClient(server_->baseAddress(), gate_, connectivity_,
                                          translations_, logger_, storage_);
        test::signInDemo(*client_, storage_);
        repository_ =
            std::make_unique<DioTaskRepository>(*client_, taskCache_, translations_, logger_);
        // The trailing nullptr is the badge count, so a submit from these views has no badge to
        // mark.
        form_ = std::make_unique<TaskCreationViewModel>(
            TaskCreationServices{*repository_, translations_, shell_, logger_, nullptr});
        // The lambda reads *form_ at each call, so freshDialog() must not be called after
        // cleanupTestCase() has reset the form.
        harness_.attach([this] {
            return std::make_unique<CreateTaskDialogState>(
                CreateTaskDialogServices{.form = *form_,
                                         .repository = *repository_,
                                         .shell = shell_,
                                         .translations = translations_});
        });
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        vesk::test::installQuickTestQmlWarningGate();
        vesk::test::prepareViewTestEngine(engine, QStringLiteral(VESK_SCREENSHOT_DIR), &harness_,
                                          translations_, logger_, holidays_, overlays_);
    }

    // Setup lives in main and outlasts the application object that Qt Quick Test creates;
    // resetting here destroys the form while that application still exists.
    void cleanupTestCase() { form_.reset(); }

private:
    // Declaration order matters: storage_, cache_ and taskCache_ are built from members above
    // them, and reverse destruction takes harness_ with its dialog state down before the shell and
    // repository it refers to.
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
    std::unique_ptr<vesk::TaskCreationViewModel> form_;
    Harness harness_;
};

QUICK_TEST_MAIN_WITH_SETUP(create_task_views, Setup)

#include "create_task_quick_test_main.moc"
