// Qt Quick Test main of the shell's menus and switchers: the kit's and the shell's QML modules
// compiled in, the bundled fonts and the translations in a throw-away home folder (whose
// settings file the settings sheet writes), the stand-in backend on a loopback port with the
// demo account signed in and the shell loaded from it, and the window's app menu actions with
// every outside hook recorded ("menuRecorder"). Screenshots land in <build>/screenshots/shell.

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
#include "core/storage/app_settings_file.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/protected_store.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/dev_server.h"
#include "profile/app_settings_notifier.h"
#include "shell/menus/app_menu_actions.h"
#include "shell/shell_services.h"
#include "shell/shell_view_model.h"
#include "shell/switchers/workspace_switcher_view_model.h"
#include "support/demo_session.h"
#include "support/qml_warning_gate.h"
#include "support/run_task.h"
#include "ui_kit/images/avatar_images.h"
#include "ui_kit/images/media_url.h"
#include "ui_kit/images/network_image_cache.h"
#include "ui_kit/overlays/app_overlay_registry.h"
#include "workspaces/data/dio_shell_repository.h"
#include "workspaces/data/shell_repository_provider.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

// Builds one signed-in shell before QML starts and gives the same objects to the engine of each
// test file. applicationAvailable starts the server, loads the shell from it and creates the menu
// actions; qmlEngineAvailable then exposes them as context properties and lent services;
// cleanupTestCase takes most of them down again. What the menu actions ask of the outside goes
// through menuHooks into the recorder, where QML reads it as text. The recorder and the settings
// file outlive a single test file, so a test that checks the calls has to start from clear().
extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();
extern void qml_register_types_Vesk_Workspaces();
extern void qml_register_types_Vesk_Projects();
extern void qml_register_types_Vesk_Chat();
extern void qml_register_types_Vesk_Mail();
extern void qml_register_types_Vesk_Shell();

// What the menus asked of the world outside them, in order, and the settings file as it is.
class MenuRecorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY changed)

public:
    QStringList calls() const { return calls_; }
    void record(const QString &call)
    {
        calls_.append(call);
        // Without this signal a QML binding on calls would keep the list it read first, because
        // the getter hands out a list by value.
        Q_EMIT changed();
    }
    Q_INVOKABLE void clear()
    {
        calls_.clear();
        Q_EMIT changed();
    }
    // Reads the file anew on each call and keeps nothing, so a test sees what has been written so
    // far and not what the notifier holds in memory.
    Q_INVOKABLE QVariantMap settingsFile() const
    {
        return vesk::readAppSettingsFile(*logger_).toVariantMap();
    }

Q_SIGNALS:
    void changed();

private:
    QStringList calls_;
    std::shared_ptr<vesk::AppLogger> logger_ = vesk::AppLogger::create();
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        // The stand-in's requests would bury the test's own lines.
        vesk::LogFacility::instance().setPrinting(false);
        // Both variables are set before the fonts, translations and settings are touched.
        // XDG_CONFIG_HOME takes precedence over the .config folder below HOME, so with HOME alone
        // an inherited value could still lead to the developer's real settings.
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        // The types have to be registered before a test file imports their modules. Calling the
        // functions by name also makes the linker keep the registration code when the modules are
        // static libraries.
        qml_register_types_Vesk_Core();
        qml_register_types_Vesk_UiKit();
        qml_register_types_Vesk_Workspaces();
        qml_register_types_Vesk_Projects();
        qml_register_types_Vesk_Chat();
        qml_register_types_Vesk_Mail();
        qml_register_types_Vesk_Shell();
        vesk::AppFonts::loadBundled();
        translations_.initialize(QStringLiteral("fa"));
        // The server must be listening before loadShell asks for its base address, which the
        // client is built on.
        server_ = std::make_unique<vesk::dev::DevServer>();
        server_->listenLocal();
        networkImages_ = std::make_shared<vesk::NetworkImageCache>(home_.filePath("image_cache"));
        loadShell();
        // The permission question is answered with yes at once, so switching notifications on
        // meets no refusal here.
        settings_ = std::make_unique<vesk::AppSettingsNotifier>(
            []() -> QCoro::Task<bool> { co_return true; }, logger_);
        menu_ = std::make_unique<vesk::AppMenuActions>(*settings_, translations_, menuHooks());
    }

    // Quick Test calls this once for each QML file with a new engine, before that file is loaded.
    // Whatever is set on the engine must therefore be set again here, while the models behind it
    // carry their state over from file to file.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        vesk::test::installQuickTestQmlWarningGate();
        engine->addImportPath(QStringLiteral("qrc:/"));
        // Creates missing parent folders too and succeeds when the folder is already there, so
        // repeated calls do no harm.
        QDir().mkpath(QStringLiteral(VESK_SCREENSHOT_DIR));
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("screenshotDir"),
                                    QStringLiteral(VESK_SCREENSHOT_DIR));
        // A context property does not take ownership: the recorder remains a member of this class,
        // and the switcher model stays with its unique_ptr.
        context->setContextProperty(QStringLiteral("menuRecorder"), &recorder_);
        context->setContextProperty(QStringLiteral("switcherModel"), switcher_.get());
        vesk::EngineServices::attach(engine, logger_)
            .lend(translations_)
            .lend(holidays_)
            .lend(overlays_)
            .lend(*menu_);
        // Avatar addresses are resolved against the same server the shell was loaded from, and the
        // pictures share one cache across the engines.
        vesk::AvatarImages::install(engine, vesk::mediaUrlResolverFor(server_->baseAddress()),
                                    networkImages_);
    }

    // Runs while the application object still exists; the Setup object itself is destroyed only
    // after that. Users go before what they were built on: the switcher before the container with
    // its shell, the menu actions before their settings notifier.
    void cleanupTestCase()
    {
        switcher_.reset();
        container_.reset();
        menu_.reset();
        settings_.reset();
        networkImages_.reset();
    }

private:
    vesk::AppMenuActions::Hooks menuHooks()
    {
        vesk::AppMenuActions::Hooks hooks;
        hooks.openNewWindow = [this] { recorder_.record(QStringLiteral("new window")); };
        hooks.quit = [this] { recorder_.record(QStringLiteral("quit")); };
        // Only three of the state's values are recorded; the two start-at-login flags are left
        // out. Persian with the shamsi calendar and the dark theme gives "native fa shamsi dark".
        hooks.syncNativeMenu = [this](const vesk::DesktopMenuState &s) {
            recorder_.record(
                QStringLiteral("native %1 %2 %3").arg(s.language, s.calendar, s.themeMode));
        };
        hooks.updateTrayMenu = [this](bool inCurrentLanguage) {
            recorder_.record(inCurrentLanguage ? QStringLiteral("tray in language")
                                               : QStringLiteral("tray"));
        };
        // Needs to be a web address, since openWebsite calls the browser hook for nothing else.
        hooks.website = QStringLiteral("https://vesk.example/");
        hooks.openInBrowser = [this](const QUrl &url) {
            recorder_.record(QStringLiteral("open ") + url.toString());
        };
        return hooks;
    }

    // The demo account signed in on the stand-in and the shell's initial load from it.
    void loadShell()
    {
        using namespace vesk;
        // Also fills connectivity_, which is empty until this call and is dereferenced by the
        // repository and the services below.
        client_ = test::storedTokenClient(server_->baseAddress(), gate_, connectivity_,
                                          translations_, logger_, storage_);
        // Has to come before the initial load, whose requests need the stored sign-in.
        test::signInDemo(*client_, storage_);

        const std::shared_ptr<ShellRepository> repository = std::make_shared<DioShellRepository>(
            *client_, storage_, cache_, *connectivity_, translations_, logger_);
        auto services = std::make_shared<ShellServices>(
            ShellServices{*client_, gate_, *connectivity_, storage_, cache_, translations_});
        services->isSignedIn = [] { return true; };
        // The sign-in state is handed in as fixed values, and the start-up profile as an empty
        // optional. The overrides must be complete before the first read, which creates the view
        // model from them.
        container_ = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            overrideWithValue<AppLogger>(appLoggerProvider, logger_),
            overrideWithValue(initialAuthStatusProvider, std::make_shared<bool>(true)),
            overrideWithValue(initialUserProfileProvider,
                              std::make_shared<std::optional<UserProfile>>()),
            overrideWithValue(isAuthenticatedProvider, std::make_shared<bool>(true)),
            overrideWithValue(shellRepositoryProvider, repository),
            overrideWithValue(shellServicesProvider, services)});
        ShellViewModel &shell = container_->read(shellViewModelProvider);
        // Waits for the load to end, so the switcher is built on a shell that already has its
        // answer.
        test::runTask(shell.loadInitialData());
        switcher_ = std::make_unique<WorkspaceSwitcherViewModel>(shell);
    }

    // Members are destroyed in reverse order, so the folder goes last, after the objects that may
    // still have files in it, and the server outlives the client declared below it.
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
    vesk::SecureStorageService storage_{std::make_shared<vesk::MemoryProtectedStore>(), logger_};
    vesk::LocalCacheService cache_{logger_, &storage_};
    std::unique_ptr<vesk::ProviderContainer> container_;
    std::unique_ptr<vesk::WorkspaceSwitcherViewModel> switcher_;
    std::unique_ptr<vesk::AppSettingsNotifier> settings_;
    std::unique_ptr<vesk::AppMenuActions> menu_;
    MenuRecorder recorder_;
};

QUICK_TEST_MAIN_WITH_SETUP(shell_menus, Setup)

#include "menus_quick_test_main.moc"
