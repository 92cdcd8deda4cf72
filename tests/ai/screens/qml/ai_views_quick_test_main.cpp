// Qt Quick Test main of the AI views (the conversation's messages, the prompt input and the
// pages): the kit's, the media's, the chat's and the AI's QML modules compiled in, the bundled
// fonts and translations (in a throw-away home folder), the media views over the stand-in on a
// loopback port, and the folder the screenshots go to (<build>/screenshots/ai).

#include "ai/screens/ai_screens_fixture.h"
#include "chat/data/chat_local_files.h"
#include "core/app/app_fonts.h"
#include "core/i18n/translation_service.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "core/providers/engine_services.h"
#include "core/records/record_read_hooks.h"
#include "devserver/dev_server.h"
#include "media/app_image_cache_service.h"
#include "media/data/chat_attachment_bytes_manager.h"
#include "media/data/downloads_view_model.h"
#include "media/data/file_opener.h"
#include "media/data/trusted_local_files.h"
#include "media/media_session.h"
#include "support/qml_warning_gate.h"
#include "ui_kit/images/avatar_images.h"
#include "ui_kit/images/media_url.h"
#include "ui_kit/images/network_image_cache.h"
#include "ui_kit/overlays/app_overlay_registry.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();
extern void qml_register_types_Vesk_Media();
extern void qml_register_types_Vesk_Chat();
extern void qml_register_types_Vesk_Ai();

// The AI view models of the pages over a stand-in of their own (the view model tests' fixture,
// run outside a test case): the open conversation and the history, with a shell link the
// pages' tests drive.
class AiPagesBackend : public vesk::test::AiScreensTest
{
public:
    void TestBody() override {}
    void start() { SetUp(); }
    void stop() { TearDown(); }
    using AiScreensTest::chatVm;
    using AiScreensTest::failNext;
    using AiScreensTest::listVm;
    using AiScreensTest::shell;
    using AiScreensTest::store;

    // The view models' own texts (errors, notices) in the language the pages show, as the
    // client's one translation service gives them.
    void followLanguage(vesk::TranslationService &shown)
    {
        translations.setLocale(shown.language());
        QObject::connect(&shown, &vesk::TranslationService::languageChanged, &languageLink_,
                         [this, &shown] { translations.setLocale(shown.language()); });
    }

private:
    QObject languageLink_;
};

// What the pages' tests ask of the backend: switching the workspace and the selected project.
class AiPagesShell : public QObject
{
    Q_OBJECT

public:
    explicit AiPagesShell(AiPagesBackend &backend) : backend_(backend) {}

    Q_INVOKABLE void selectWebsiteProject()
    {
        backend_.shell.setProject(vesk::test::websiteProject());
    }
    Q_INVOKABLE void clearProject() { backend_.shell.setProject(std::nullopt); }
    // Older messages the stand-in keeps before the conversation's first one.
    Q_INVOKABLE void addOlderMessages(const QString &conversationId, int count)
    {
        backend_.store().addOlderMessages(conversationId, count);
    }
    // The next read of the conversation's messages fails with a server error.
    Q_INVOKABLE void failNextMessagesRead(const QString &conversationId)
    {
        backend_.failNext(QStringLiteral("conversations/%1/").arg(conversationId), 500);
    }
    Q_INVOKABLE QString websiteProjectId() const { return vesk::test::websiteProject().id; }
    // A small file on disk, as a user would drop it; its address.
    Q_INVOKABLE QUrl sampleFile(const QString &name, const QString &text)
    {
        const QString path = files_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(text.toUtf8());
        return QUrl::fromLocalFile(path);
    }

private:
    AiPagesBackend &backend_;
    QTemporaryDir files_;
};

// The attachment views open nothing on the desktop here.
struct NoFileOpener : vesk::FileOpener
{
    bool open(const QString &) override { return true; }
    bool reveal(const QString &) override { return true; }
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        qml_register_types_Vesk_Core();
        qml_register_types_Vesk_UiKit();
        qml_register_types_Vesk_Media();
        qml_register_types_Vesk_Chat();
        qml_register_types_Vesk_Ai();
        vesk::AppFonts::loadBundled();
        translations_.initialize(QStringLiteral("fa"));
        server_ = std::make_unique<vesk::dev::DevServer>();
        server_->listenLocal();
        networkImages_ = std::make_shared<vesk::NetworkImageCache>(home_.filePath("image_cache"));
        gate_.approve();
        connectivity_ =
            std::make_unique<vesk::ConnectivityService>(QUrl(server_->baseAddress()), logger_);
        client_ = std::make_unique<vesk::ApiClient>(vesk::apiBaseUrlFor(server_->baseAddress()),
                                                    gate_, *connectivity_, translations_, logger_);
        const auto token = []() -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("ai-views");
        };
        client_->configureAuth({token, token,
                                [](QString, std::optional<QString>) -> QCoro::Task<> { co_return; },
                                [] {}});
        const QString downloads = home_.filePath("Downloads");
        QDir().mkpath(downloads);
        chatFiles_ = std::make_unique<vesk::ChatLocalFiles>(downloads + "/Vesk Downloads",
                                                            home_.filePath("tmp"));
        trusted_ = std::make_unique<vesk::TrustedLocalFiles>(chatFiles_.get(),
                                                             QStringList{home_.filePath("cache")});
        bytes_ = std::make_unique<vesk::ChatAttachmentBytesManager>(home_.filePath("cache"),
                                                                    trusted_.get());
        const vesk::MediaUrlResolver resolve = vesk::mediaUrlResolverFor(server_->baseAddress());
        // As the client's start does: records complete the server's relative media paths.
        vesk::recordReadHooks().resolveMediaUrl = resolve;
        images_ = std::make_unique<vesk::AppImageCacheService>(*bytes_, networkImages_, resolve);
        downloads_ = std::make_unique<vesk::DownloadsViewModel>(
            *client_, *bytes_, chatFiles_.get(), opener_,
            vesk::DownloadFolders{{downloads}, home_.filePath("cache/downloads_index.json"), {}});
        media_ =
            std::make_unique<vesk::MediaSession>(*client_, *bytes_, *downloads_, *images_, resolve);
        ai_ = std::make_unique<AiPagesBackend>();
        ai_->start();
        ai_->followLanguage(translations_);
        aiShell_ = std::make_unique<AiPagesShell>(*ai_);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        vesk::test::installQuickTestQmlWarningGate();
        engine->addImportPath(QStringLiteral("qrc:/"));
        QDir().mkpath(QStringLiteral(VESK_SCREENSHOT_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("screenshotDir"),
                                                  QStringLiteral(VESK_SCREENSHOT_DIR));
        vesk::EngineServices::attach(engine, logger_)
            .lend(translations_)
            .lend(holidays_)
            .lend(overlays_);
        engine->rootContext()->setContextProperty(QStringLiteral("mediaServerAddress"),
                                                  server_->baseAddress());
        vesk::AvatarImages::install(engine, vesk::mediaUrlResolverFor(server_->baseAddress()),
                                    networkImages_);
        vesk::MediaSession::install(engine, *media_);
        engine->rootContext()->setContextProperty(QStringLiteral("aiChat"), &ai_->chatVm());
        engine->rootContext()->setContextProperty(QStringLiteral("aiHistory"), &ai_->listVm());
        engine->rootContext()->setContextProperty(QStringLiteral("aiShell"), aiShell_.get());
    }

    void cleanupTestCase()
    {
        media_.reset();
        downloads_.reset();
        images_.reset();
        bytes_.reset();
        client_.reset();
        connectivity_.reset();
        networkImages_.reset();
        server_.reset();
    }

public:
    // The AI view models go after the engine that shows them.
    ~Setup() override
    {
        aiShell_.reset();
        if (ai_)
            ai_->stop();
    }

private:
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
    NoFileOpener opener_;
    std::unique_ptr<vesk::ChatLocalFiles> chatFiles_;
    std::unique_ptr<vesk::TrustedLocalFiles> trusted_;
    std::unique_ptr<vesk::ChatAttachmentBytesManager> bytes_;
    std::unique_ptr<vesk::AppImageCacheService> images_;
    std::unique_ptr<vesk::DownloadsViewModel> downloads_;
    std::unique_ptr<vesk::MediaSession> media_;
    std::unique_ptr<AiPagesBackend> ai_;
    std::unique_ptr<AiPagesShell> aiShell_;
};

QUICK_TEST_MAIN_WITH_SETUP(ai_message_views, Setup)

#include "ai_views_quick_test_main.moc"
