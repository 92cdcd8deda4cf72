// Qt Quick Test main of the workspace screens: the kit's, the workspaces', the media's and the
// shell's QML modules compiled in, the bundled fonts and translations, the stand-in backend on a
// loopback port with the demo account signed in, and the window's shell loaded from it behind the
// screens ("harness": the screens, the shell's state, the connection, the toasts shown, the
// requests sent, pictures to pick).
// Screenshots land in <build>/screenshots/workspaces.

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
#include "shell/app_refresh_service.h"
#include "shell/shell_services.h"
#include "shell/shell_view_model.h"
#include "shell/shell_workspace_access.h"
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
#include "workspaces/workspace_screens.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();
extern void qml_register_types_Vesk_Workspaces();
extern void qml_register_types_Vesk_Projects();
extern void qml_register_types_Vesk_Media();
extern void qml_register_types_Vesk_Chat();
extern void qml_register_types_Vesk_Mail();
extern void qml_register_types_Vesk_Shell();

// What the views' tests read of the world around the screens.
class Harness : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vesk::WorkspaceScreens *screens READ screens CONSTANT)
    Q_PROPERTY(QString currentWorkspaceId READ currentWorkspaceId NOTIFY changed)
    Q_PROPERTY(QString currentWorkspaceName READ currentWorkspaceName NOTIFY changed)
    Q_PROPERTY(int workspaceCount READ workspaceCount NOTIFY changed)
    Q_PROPERTY(int invitationCount READ invitationCount NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QStringList toasts READ toasts NOTIFY changed)
    Q_PROPERTY(QString ownId READ ownId CONSTANT)
    Q_PROPERTY(QString memberOfId READ memberOfId CONSTANT)
    Q_PROPERTY(QString invitingId READ invitingId CONSTANT)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)

public:
    vesk::WorkspaceScreens *screens() const { return screens_; }
    // Reads as empty before attach() and after the shell is gone, so a binding evaluated during
    // teardown gets a plain value.
    QString currentWorkspaceId() const { return shell_ ? shell_->currentWorkspaceId() : QString(); }
    QString currentWorkspaceName() const
    {
        return shell_ ? shell_->currentWorkspaceName() : QString();
    }
    int workspaceCount() const { return shell_ ? shell_->workspaceCount() : 0; }
    int invitationCount() const
    {
        // The list's size is wider than int, which is the type the property has.
        return shell_ ? int(shell_->state().pendingInvitations.size()) : 0;
    }
    bool loading() const { return shell_ && shell_->isLoading(); }
    QStringList toasts() const { return toasts_; }
    bool offline() const { return connectivity_ && connectivity_->isOffline(); }
    static QString ownId()
    {
        return QString::fromLatin1(vesk::dev::WorkspaceStore::kOwnWorkspaceId);
    }
    static QString memberOfId()
    {
        return QString::fromLatin1(vesk::dev::WorkspaceStore::kMemberWorkspaceId);
    }
    static QString invitingId()
    {
        return QString::fromLatin1(vesk::dev::WorkspaceStore::kInvitingWorkspaceId);
    }

    // Borrows all four objects and owns none. The screens property is CONSTANT, so QML may never
    // read it again; this has to run before the engine gets the harness, and Setup keeps that
    // order.
    void attach(vesk::ShellViewModel *shell, vesk::WorkspaceScreens *screens,
                vesk::dev::DevServer *server, vesk::ConnectivityService *connectivity)
    {
        shell_ = shell;
        screens_ = screens;
        server_ = server;
        connectivity_ = connectivity;
        // Shell and connection changes are both passed on as the one changed() signal that the
        // properties share.
        connect(shell, &vesk::ShellViewModel::stateChanged, this, &Harness::changed);
        connect(connectivity, &vesk::ConnectivityService::isOfflineChanged, this,
                &Harness::changed);
    }
    // Records a toast as its tone number, a space and its text, so a test can check both with one
    // string comparison.
    void toast(const QString &text, int tone)
    {
        toasts_.append(QString::number(tone) + QLatin1Char(' ') + text);
        Q_EMIT changed();
    }

    // The demo user as a newcomer: a member of no workspace, with the one invitation pending.
    Q_INVOKABLE void startAsNewUser()
    {
        // A reference to the server's live data: what is edited here is what its next answers are
        // made from.
        vesk::dev::WorkspaceStore &store = server_->workspaceStore();
        const QString user = QString::fromLatin1(vesk::dev::WorkspaceStore::kDemoUserId);
        // The memberships are marked as removed and not erased. The inviting workspace is not in
        // this list, so its invitation stays as it is.
        for (const QString &id : {ownId(), memberOfId()})
            for (QJsonObject &entry : store.members[id])
                if (entry.value(QStringLiteral("user_id")).toString() == user)
                    entry.insert(QStringLiteral("status"), QStringLiteral("removed"));
        // Comes after the edits, since the load must read the changed memberships. It is only
        // started here, so the QML test has to wait for the properties to change.
        shell_->loadInitialData();
    }
    Q_INVOKABLE void switchTo(const QString &workspaceId)
    {
        // Only workspaces the shell has already loaded can be chosen; an unknown id does nothing.
        for (const vesk::WorkspaceModel &w : shell_->state().workspaces)
            if (w.id == workspaceId)
                shell_->switchWorkspace(w);
    }
    // Requests to the path (below "api/v1/") lose their connection unanswered until
    // serveRequests().
    Q_INVOKABLE void dropRequests(const QString &path)
    {
        vesk::dev::ScriptedReply reply;
        reply.drop = true;
        // A count of -1 keeps the reply in force for repeated requests, so retries are dropped as
        // well.
        reply.times = -1;
        server_->script(path, reply);
    }
    // Clears all scripted replies at once, not just those of a single path.
    Q_INVOKABLE void serveRequests() { server_->clearScripts(); }
    // A small picture as a picked file's bytes: a blue square with a white band.
    Q_INVOKABLE QByteArray pictureBytes() const
    {
        QImage picture(96, 96, QImage::Format_RGB32);
        picture.fill(QColor(0x2F, 0x6F, 0xD8));
        // The band covers rows 40 to 55, 16 of the 96, across the full width.
        for (int y = 40; y < 56; ++y)
            for (int x = 0; x < 96; ++x)
                picture.setPixel(x, y, qRgb(255, 255, 255));
        QByteArray bytes;
        // QBuffer writes straight into the byte array, so the array is complete as soon as save()
        // returns.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The format is named because a buffer has no file extension from which Qt could tell it.
        picture.save(&buffer, "PNG");
        return bytes;
    }
    // The logo address the stand-in holds for the workspace.
    Q_INVOKABLE QString storedLogo(const QString &workspaceId) const
    {
        // An unknown workspace gives a null pointer, which becomes an empty string.
        const QJsonObject *w = server_->workspaceStore().workspace(workspaceId);
        return w ? w->value(QStringLiteral("avatar_url")).toString() : QString();
    }
    Q_INVOKABLE void clearToasts()
    {
        toasts_.clear();
        Q_EMIT changed();
    }
    // The JSON body of the last request whose path holds the text.
    Q_INVOKABLE QVariantMap lastBody(const QString &method, const QString &path) const
    {
        const QList<vesk::dev::LoggedRequest> requests = server_->requests();
        // Searches from the newest request back. The path must equal the logged raw path in full;
        // a part of it does not match. Without a match the map is empty.
        for (auto it = requests.crbegin(); it != requests.crend(); ++it)
            if (it->method == method && it->rawPath == path)
                return QJsonDocument::fromJson(it->body).object().toVariantMap();
        return {};
    }
    // Reads the server's copy and not the shell's, so a test can tell a saved name from one that
    // is merely displayed.
    Q_INVOKABLE QString storedName(const QString &workspaceId) const
    {
        const QJsonObject *w = server_->workspaceStore().workspace(workspaceId);
        return w ? w->value(QStringLiteral("name")).toString() : QString();
    }

Q_SIGNALS:
    // One signal serves all the changing properties, so a binding on any of them is evaluated
    // again whenever one changes.
    void changed();

private:
    // Becomes null by itself when the view model is destroyed, which happens during cleanup while
    // the harness still exists. The getters' null checks rely on this.
    QPointer<vesk::ShellViewModel> shell_;
    // Plain pointers to objects that Setup owns; they are null until attach().
    vesk::WorkspaceScreens *screens_ = nullptr;
    vesk::dev::DevServer *server_ = nullptr;
    vesk::ConnectivityService *connectivity_ = nullptr;
    QStringList toasts_;
};

// Owns everything the tests run on. Qt Quick Test finds the slots below by name, so renaming one
// would silently stop it from being called.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        // The stand-in's requests would bury the test's own lines.
        vesk::LogFacility::instance().setPrinting(false);
        // Points the home and configuration folders at a temporary directory before anything else
        // is created, so the run neither reads nor changes the user's own files.
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        qputenv("VESK_TEST_MODE", "1");
        // Calling these directly registers the modules' types before an engine exists. It also
        // refers to their symbols, which keeps a linker from leaving the registration code out of
        // a static build.
        qml_register_types_Vesk_Core();
        qml_register_types_Vesk_UiKit();
        qml_register_types_Vesk_Workspaces();
        qml_register_types_Vesk_Projects();
        qml_register_types_Vesk_Media();
        qml_register_types_Vesk_Chat();
        qml_register_types_Vesk_Mail();
        qml_register_types_Vesk_Shell();
        vesk::AppFonts::loadBundled();
        // Has to precede loadShell(), where the client, the repository and the screens are given
        // this service.
        translations_.initialize(QStringLiteral("fa"));
        server_ = std::make_unique<vesk::dev::DevServer>();
        // The server must be listening before its base address is used, first by the client in
        // loadShell() and later by the image resolver.
        server_->listenLocal();
        networkImages_ = std::make_shared<vesk::NetworkImageCache>(home_.filePath("image_cache"));
        loadShell();
    }

    // Called after applicationAvailable(), so the harness is already attached to a loaded shell
    // when the first QML file sees it.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        vesk::test::installQuickTestQmlWarningGate();
        vesk::test::prepareViewTestEngine(engine, QStringLiteral(VESK_SCREENSHOT_DIR), &harness_,
                                          translations_, logger_, holidays_, overlays_);
        vesk::AvatarImages::install(engine, vesk::mediaUrlResolverFor(server_->baseAddress()),
                                    networkImages_);
    }

    // Takes things down from user to used: the screens hold the access and the directory, and the
    // access refers to the shell that belongs to the container. Another order would leave
    // references to destroyed objects. The repository, the client and the server stay until Setup
    // itself goes.
    void cleanupTestCase()
    {
        screens_.reset();
        access_.reset();
        directory_.reset();
        container_.reset();
        networkImages_.reset();
    }

private:
    // The demo account signed in on the stand-in and the shell's initial load from it.
    void loadShell()
    {
        using namespace vesk;
        // Also fills connectivity_, which is still null at this point and is dereferenced from the
        // repository onwards.
        client_ = test::storedTokenClient(server_->baseAddress(), gate_, connectivity_,
                                          translations_, logger_, storage_);
        // Comes before the first load, so that its requests are made as the demo account.
        test::signInDemo(*client_, storage_);

        repository_ = std::make_shared<DioShellRepository>(*client_, storage_, cache_,
                                                           *connectivity_, translations_, logger_);
        auto services = std::make_shared<ShellServices>(
            ShellServices{*client_, gate_, *connectivity_, storage_, cache_, translations_});
        // Set before the services are handed to the container. The session is fixed as signed in,
        // in line with the authentication overrides below.
        services->isSignedIn = [] { return true; };
        // The overrides give the container this function's repository, services and logger, so the
        // shell shares them with the screens and no sign-in flow has to run.
        container_ = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            overrideWithValue<AppLogger>(appLoggerProvider, logger_),
            overrideWithValue(initialAuthStatusProvider, std::make_shared<bool>(true)),
            overrideWithValue(initialUserProfileProvider,
                              std::make_shared<std::optional<UserProfile>>()),
            overrideWithValue(isAuthenticatedProvider, std::make_shared<bool>(true)),
            overrideWithValue(shellRepositoryProvider,
                              std::static_pointer_cast<ShellRepository>(repository_)),
            overrideWithValue(shellServicesProvider, services)});
        // Only a reference: the view model belongs to the container and ends with it.
        ShellViewModel &shell = container_->read(shellViewModelProvider);
        // Waits for the load to finish, so the screens are built on a shell that already has its
        // workspaces.
        test::runTask(shell.loadInitialData());
        access_ = std::make_unique<ShellWorkspaceAccess>(
            shell, *connectivity_, container_->read(appRefreshProvider), [this]() -> QCoro::Task<> {
                // Signing out has no login page to go to here, so it is recorded as the toast "0
                // signed out" for a test to find.
                harness_.toast(QStringLiteral("signed out"), 0);
                co_return;
            });
        directory_ = std::make_unique<PeopleDirectory>(*repository_);
        // Keeps pointers and references to the access, the repository and the directory, so those
        // have to exist first and live longer.
        screens_ = std::make_unique<WorkspaceScreens>(
            WorkspaceScreenServices{
                *access_, *repository_, translations_, *logger_,
                [this](const QString &text, int tone) { harness_.toast(text, tone); }},
            directory_.get(), QStringLiteral("vesk.app"));
        // Last, because only now do all four objects exist.
        harness_.attach(&shell, screens_.get(), server_.get(), connectivity_.get());
    }

    // Members are destroyed in reverse order, so the temporary directory, declared first, is
    // removed after the objects that may still use files in it.
    QTemporaryDir home_;
    // Declared ahead of storage_ and cache_, whose initialisers below already use it.
    std::shared_ptr<vesk::AppLogger> logger_ = vesk::AppLogger::create();
    vesk::TranslationService translations_;
    vesk::ShamsiHolidayStore holidays_{vesk::ShamsiHolidayStore::shippedFolder()};
    vesk::AppOverlayRegistry overlays_{nullptr};
    std::unique_ptr<vesk::dev::DevServer> server_;
    std::shared_ptr<vesk::NetworkImageCache> networkImages_;
    vesk::ReleaseGate gate_;
    std::unique_ptr<vesk::ConnectivityService> connectivity_;
    std::unique_ptr<vesk::ApiClient> client_;
    vesk::SecureStorageService storage_{std::make_shared<vesk::MemoryProtectedStore>(), logger_};
    // Takes the address of storage_, so it must stay declared after it.
    vesk::LocalCacheService cache_{logger_, &storage_};
    std::shared_ptr<vesk::DioShellRepository> repository_;
    std::unique_ptr<vesk::ProviderContainer> container_;
    std::unique_ptr<vesk::ShellWorkspaceAccess> access_;
    std::unique_ptr<vesk::PeopleDirectory> directory_;
    std::unique_ptr<vesk::WorkspaceScreens> screens_;
    // Declared last and so destroyed first, before the server and the connection it points to.
    Harness harness_;
};

// Generates main() and creates the Setup object. Both classes use Q_OBJECT inside a .cpp file, so
// the moc output has to be included after them.
QUICK_TEST_MAIN_WITH_SETUP(workspace_views, Setup)

#include "workspace_views_quick_test_main.moc"
