// Qt Quick Test main of the projects page: the kit's, the workspaces' and the projects' QML
// modules compiled in, the bundled fonts and translations, the stand-in backend on a loopback
// port with the demo account signed in, and the window's shell loaded from it behind the
// project screens ("harness": the screens, the toasts shown, the connection, the location the
// page went to, the requests sent).
// Screenshots land in <build>/screenshots/projects.

#include "core/app/app_fonts.h"
#include "core/i18n/translation_service.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/logging/app_logger.h"
#include "core/navigation/app_router.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "core/providers/core_providers.h"
#include "core/providers/engine_services.h"
#include "core/providers/provider_container.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/protected_store.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"
#include "projects/project_screens.h"
#include "projects/projects_view_model.h"
#include "shell/app_refresh_service.h"
#include "shell/shell_project_access.h"
#include "shell/shell_services.h"
#include "shell/shell_view_model.h"
#include "support/demo_session.h"
#include "support/qml_warning_gate.h"
#include "support/run_task.h"
#include "support/view_test_engine.h"
#include "ui_kit/images/avatar_images.h"
#include "ui_kit/images/media_url.h"
#include "ui_kit/images/network_image_cache.h"
#include "ui_kit/overlays/app_overlay_registry.h"
#include "workspaces/data/dio_shell_repository.h"
#include "workspaces/data/shell_repository_provider.h"
#include "workspaces/people_directory.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

// Runs the QML view tests against a shell that talks to an in-process server. Setup builds the
// server, the signed-in client, the shell and the project screens before any engine exists, then
// gives each engine the Harness. The screens report toasts and navigation to the Harness through
// callbacks, the shell's state changes reach it by signal, and its changed signal makes QML read
// the properties again. The tests use it in turn to switch the connection and to read what the
// server received.
extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();
extern void qml_register_types_Vesk_Workspaces();
extern void qml_register_types_Vesk_Projects();
extern void qml_register_types_Vesk_Media();
extern void qml_register_types_Vesk_Profile();
extern void qml_register_types_Vesk_Chat();
extern void qml_register_types_Vesk_Mail();
extern void qml_register_types_Vesk_Tasks();
extern void qml_register_types_Vesk_Shell();

// What the views' tests read of the world around the page.
class Harness : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vesk::ProjectScreens *screens READ screens CONSTANT)
    Q_PROPERTY(int projectCount READ projectCount NOTIFY changed)
    Q_PROPERTY(QStringList toasts READ toasts NOTIFY changed)
    Q_PROPERTY(QString location READ location NOTIFY changed)

public:
    vesk::ProjectScreens *screens() const { return screens_; }
    // Zero when no shell is attached or it has been destroyed. The cast is there because the
    // property is an int and the list's size is a wider type.
    int projectCount() const { return shell_ ? int(shell_->state().projects.size()) : 0; }
    QStringList toasts() const { return toasts_; }
    QString location() const { return location_; }

    // Keeps the pointers without owning them. It must run before QML reads the harness, because
    // screens is a CONSTANT property and a later value would not be announced.
    void attach(vesk::ShellViewModel *shell, vesk::ProjectScreens *screens,
                vesk::dev::DevServer *server, vesk::ConnectivityService *connectivity)
    {
        shell_ = shell;
        screens_ = screens;
        server_ = server;
        connectivity_ = connectivity;
        // Projects live in the shell, so projectCount has no signal of its own and relies on this
        // forwarding.
        connect(shell, &vesk::ShellViewModel::stateChanged, this, &Harness::changed);
    }
    void toast(const QString &text, int tone)
    {
        // The tone's number comes first, so tone 1 with the text "Saved" is kept as "1 Saved".
        toasts_.append(QString::number(tone) + QLatin1Char(' ') + text);
        Q_EMIT changed();
    }
    void wentTo(const QString &location)
    {
        location_ = location;
        Q_EMIT changed();
    }

    Q_INVOKABLE void clearToasts()
    {
        toasts_.clear();
        Q_EMIT changed();
    }
    Q_INVOKABLE void setOffline(bool offline)
    {
        if (offline)
            connectivity_->markOffline();
        else
            connectivity_->markOnline();
    }
    // Requests since the last call, as "METHOD rawPath".
    Q_INVOKABLE QStringList takeRequests()
    {
        QStringList lines;
        for (const vesk::dev::LoggedRequest &request : server_->requests())
            lines.append(request.method + QLatin1Char(' ') + request.rawPath);
        // Resetting makes the next call start from here. lastBody() reads the same log, so a test
        // that needs a body should ask for it before taking the requests.
        server_->resetCounters();
        return lines;
    }
    // The JSON body of the last request of the method whose path ends with the text.
    Q_INVOKABLE QVariantMap lastBody(const QString &method, const QString &pathEnd) const
    {
        // Held in a local so that both iterators below belong to the same list. The walk goes from
        // newest to oldest, so the first match is the latest request.
        const QList<vesk::dev::LoggedRequest> requests = server_->requests();
        for (auto it = requests.crbegin(); it != requests.crend(); ++it)
            if (it->method == method && it->rawPath.endsWith(pathEnd))
                return QJsonDocument::fromJson(it->body).object().toVariantMap();
        // An empty map also comes back when the matching body is not a JSON object, so it does not
        // prove that no request was sent.
        return {};
    }
    Q_INVOKABLE static QString appId()
    {
        return QString::fromLatin1(vesk::dev::WorkspaceStore::kAppProjectId);
    }
    Q_INVOKABLE static QString siteId()
    {
        return QString::fromLatin1(vesk::dev::WorkspaceStore::kWebsiteProjectId);
    }
    Q_INVOKABLE QString projectId(int index) const
    {
        // With two projects, index 2 gives an empty string, as does any index when there is no
        // shell.
        return shell_ && index < shell_->state().projects.size()
                   ? shell_->state().projects.at(index).id
                   : QString();
    }

Q_SIGNALS:
    void changed();

private:
    // Clears itself when the shell is destroyed, which happens while the harness still exists; the
    // other pointers do not.
    QPointer<vesk::ShellViewModel> shell_;
    vesk::ProjectScreens *screens_ = nullptr;
    vesk::dev::DevServer *server_ = nullptr;
    vesk::ConnectivityService *connectivity_ = nullptr;
    QStringList toasts_;
    QString location_;
};

// Qt Quick Test finds these slots by name, so the names and the public slots section must stay. It
// calls applicationAvailable once, qmlEngineAvailable for each QML test file and cleanupTestCase
// after the last test.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        // The stand-in's requests would bury the test's own lines.
        vesk::LogFacility::instance().setPrinting(false);
        // Points the home and configuration folders at a temporary one before the shell is loaded,
        // so that files found through these variables do not touch the user's own.
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        // Test mode turns the settings file off, so a sort or layout chosen in one run is not
        // remembered in the next.
        qputenv("VESK_TEST_MODE", "1");
        // Each QML module's build generates its function. They are called before an engine exists
        // so that the types are known when the first test file is loaded.
        qml_register_types_Vesk_Core();
        qml_register_types_Vesk_UiKit();
        qml_register_types_Vesk_Workspaces();
        qml_register_types_Vesk_Projects();
        qml_register_types_Vesk_Media();
        qml_register_types_Vesk_Profile();
        qml_register_types_Vesk_Chat();
        qml_register_types_Vesk_Mail();
        qml_register_types_Vesk_Tasks();
        qml_register_types_Vesk_Shell();
        vesk::AppFonts::loadBundled();
        translations_.initialize(QStringLiteral("fa"));
        server_ = std::make_unique<vesk::dev::DevServer>();
        // The server must be listening before loadShell(), whose client is built on its address
        // and sends requests at once.
        server_->listenLocal();
        networkImages_ = std::make_shared<vesk::NetworkImageCache>(home_.filePath("image_cache"));
        loadShell();
    }

    // Every test file gets a new engine but the same harness, shell and server, so toasts, logged
    // requests and changed projects carry over from one file to the next.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        vesk::test::installQuickTestQmlWarningGate();
        vesk::test::prepareViewTestEngine(engine, QStringLiteral(VESK_SCREENSHOT_DIR), &harness_,
                                          translations_, logger_, holidays_, overlays_);
        // Relative media addresses are resolved against the local server, and the image cache is
        // shared by all the engines.
        vesk::AvatarImages::install(engine, vesk::mediaUrlResolverFor(server_->baseAddress()),
                                    networkImages_);
    }

    void cleanupTestCase()
    {
        // Users go before what they use: the screens refer to the view model and the directory,
        // the view model to the access object, and that to the shell read from the container. It
        // is done here because Setup itself outlives the application.
        screens_.reset();
        directory_.reset();
        viewModel_.reset();
        access_.reset();
        container_.reset();
        networkImages_.reset();
    }

private:
    // The demo account signed in on the stand-in and the shell's initial load from it.
    void loadShell()
    {
        using namespace vesk;
        // connectivity_ is still empty when passed in; this call fills it, and the repository
        // below dereferences it.
        client_ = test::storedTokenClient(server_->baseAddress(), gate_, connectivity_,
                                          translations_, logger_, storage_);
        // Signing in comes before the initial load, whose requests are made as the demo account.
        test::signInDemo(*client_, storage_);

        repository_ = std::make_shared<DioShellRepository>(*client_, storage_, cache_,
                                                           *connectivity_, translations_, logger_);
        auto services = std::make_shared<ShellServices>(
            ShellServices{*client_, gate_, *connectivity_, storage_, cache_, translations_});
        // A fixed answer, in line with the overridden authentication providers below, so the shell
        // counts as signed in for the whole run.
        services->isSignedIn = [] { return true; };
        // The overrides put in the objects built here in place of the providers' own. The initial
        // profile is an empty optional, so the shell starts with no profile at hand.
        container_ = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            overrideWithValue<AppLogger>(appLoggerProvider, logger_),
            overrideWithValue(initialAuthStatusProvider, std::make_shared<bool>(true)),
            overrideWithValue(initialUserProfileProvider,
                              std::make_shared<std::optional<UserProfile>>()),
            overrideWithValue(isAuthenticatedProvider, std::make_shared<bool>(true)),
            overrideWithValue(shellRepositoryProvider,
                              std::static_pointer_cast<ShellRepository>(repository_)),
            overrideWithValue(shellServicesProvider, services)});
        // A reference to what the container holds, so the container must outlive the access
        // object, the hooks and the screens that use it.
        ShellViewModel &shell = container_->read(shellViewModelProvider);
        // Waits for the load to end, so the project list is in place before the screens are built.
        test::runTask(shell.loadInitialData());
        access_ = std::make_unique<ShellProjectAccess>(shell);
        viewModel_ = std::make_unique<ProjectsViewModel>(*access_, logger_);
        directory_ = std::make_unique<PeopleDirectory>(*repository_);
        ProjectScreenHooks hooks;
        hooks.navigate = [this](const QString &location) { harness_.wentTo(location); };
        // Always allowed, so the views are tested as seen by someone who may manage projects.
        hooks.ensureCanManageProjects = [] { return true; };
        // Starts the load and returns without waiting; a test sees the result when the shell's
        // state changes.
        hooks.refreshAll = [&shell] { shell.loadInitialData(); };
        screens_ = std::make_unique<ProjectScreens>(
            ProjectPageServices{
                *viewModel_, *repository_, *connectivity_, translations_, *logger_,
                [this](const QString &text, int tone) { harness_.toast(text, tone); }},
            std::move(hooks), directory_.get(), QStringLiteral("https://vesk.app"));
        // Comes last, when all four objects exist.
        harness_.attach(&shell, screens_.get(), server_.get(), connectivity_.get());
    }

    // Declared first and so destroyed last: the folder is removed only after the members that may
    // keep files in it are gone.
    QTemporaryDir home_;
    std::shared_ptr<vesk::AppLogger> logger_ = vesk::AppLogger::create();
    vesk::TranslationService translations_;
    vesk::ShamsiHolidayStore holidays_{vesk::ShamsiHolidayStore::shippedFolder()};
    vesk::AppOverlayRegistry overlays_{nullptr};
    std::unique_ptr<vesk::dev::DevServer> server_;
    std::shared_ptr<vesk::NetworkImageCache> networkImages_;
    vesk::ReleaseGate gate_;
    std::unique_ptr<vesk::ConnectivityService> connectivity_;
    std::unique_ptr<vesk::ApiClient> client_;
    // Secrets are kept in memory, so the demo session's token does not reach the machine's own
    // store. The logger above and the cache below fix this member's place, since members are built
    // in the order declared.
    vesk::SecureStorageService storage_{std::make_shared<vesk::MemoryProtectedStore>(), logger_};
    vesk::LocalCacheService cache_{logger_, &storage_};
    std::shared_ptr<vesk::DioShellRepository> repository_;
    std::unique_ptr<vesk::ProviderContainer> container_;
    std::unique_ptr<vesk::ShellProjectAccess> access_;
    std::unique_ptr<vesk::ProjectsViewModel> viewModel_;
    std::unique_ptr<vesk::PeopleDirectory> directory_;
    std::unique_ptr<vesk::ProjectScreens> screens_;
    Harness harness_;
};

// The macro's main builds Setup before the application object, so whatever needs the application
// is made in applicationAvailable() and not in a member initialiser.
QUICK_TEST_MAIN_WITH_SETUP(projects_views, Setup)

#include "projects_quick_test_main.moc"
