// Qt Quick Test main of the chat thread's views: the kit's, the media's and the chat's QML
// modules compiled in, the bundled fonts and translations (in a throw-away home folder), the
// media views over the stand-in's attachments on a loopback port, and the folder the
// screenshots go to (<build>/screenshots/chat).

#include "chat/data/chat_local_files.h"
#include "core/app/app_fonts.h"
#include "core/i18n/translation_service.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "core/providers/engine_services.h"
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
            co_return QStringLiteral("chat-views");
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
        images_ = std::make_unique<vesk::AppImageCacheService>(*bytes_, networkImages_, resolve);
        downloads_ = std::make_unique<vesk::DownloadsViewModel>(
            *client_, *bytes_, chatFiles_.get(), opener_,
            vesk::DownloadFolders{{downloads}, home_.filePath("cache/downloads_index.json"), {}});
        media_ =
            std::make_unique<vesk::MediaSession>(*client_, *bytes_, *downloads_, *images_, resolve);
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
};

QUICK_TEST_MAIN_WITH_SETUP(chat_views, Setup)

#include "chat_views_quick_test_main.moc"
