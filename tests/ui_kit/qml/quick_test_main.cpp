// Qt Quick Test main of the kit's views: the kit's QML module compiled in, the bundled fonts,
// the translations (in a throw-away home folder, so that a language switch in a test never
// touches the user's preferences), the folder the screenshots go to and the comparison with
// the stored reference pictures. VESK_UPDATE_SCREENSHOT_REFERENCES=1 rewrites the references
// from the screenshots of this run instead of comparing. The stand-in backend runs in the
// process on a loopback port; avatar views resolve server paths against it and load its
// pictures through a network picture cache in the throw-away home ("mediaServerAddress").
// The member search searches it through a shell repository over the shared client, signed in
// with a token the stand-in takes from anyone ("peopleDirectory"); "standIn" tells the cases
// what reached it. "videoPlayback.fake" makes the media previews play on a fake player paused
// at 0:42 of 1:35 in a 16:9 picture, which a screenshot can show on any machine.

#include "chat/data/chat_local_files.h"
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
#include "media/app_image_cache_service.h"
#include "media/data/chat_attachment_bytes_manager.h"
#include "media/data/downloads_view_model.h"
#include "media/data/file_opener.h"
#include "media/data/trusted_local_files.h"
#include "media/fake_playback.h"
#include "media/media_session.h"
#include "media/qt_media_playback.h"
#include "screenshot_comparison.h"
#include "support/qml_warning_gate.h"
#include "ui_kit/images/avatar_images.h"
#include "ui_kit/images/media_url.h"
#include "ui_kit/images/network_image_cache.h"
#include "ui_kit/overlays/app_overlay_registry.h"
#include "workspaces/data/dio_shell_repository.h"
#include "workspaces/people_directory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <cmath>
#include <memory>

extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();
extern void qml_register_types_Vesk_Workspaces();
extern void qml_register_types_Vesk_Media();

// The media views open nothing on the desktop here.
struct NoFileOpener : vesk::FileOpener
{
    bool open(const QString &) override { return true; }
    bool reveal(const QString &) override { return true; }
};

// What reached the stand-in backend, for the cases that count requests.
class StandInRequests : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    vesk::dev::DevServer *server = nullptr;

    // Requests to the path (below "api/v1/") since the last reset.
    Q_INVOKABLE int count(const QString &path) const { return server->callCount(path); }
    // The query of the last request to the path, as it arrived.
    Q_INVOKABLE QString lastQuery(const QString &path) const
    {
        const auto requests = server->requests();
        for (auto it = requests.crbegin(); it != requests.crend(); ++it)
            if (it->rawPath == path)
                return it->rawQuery;
        return {};
    }
    Q_INVOKABLE void reset() const { server->resetCounters(); }
};

// Compares a saved screenshot with the reference of the same name (or replaces the reference).
class ScreenshotReferences : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // {ok, message}; on a mismatch the differing pixels are written beside the screenshot.
    Q_INVOKABLE QVariantMap compare(const QString &screenshotPath) const
    {
        const QString name = QFileInfo(screenshotPath).fileName();
        const QString referencePath = QStringLiteral(VESK_SCREENSHOT_REFERENCE_DIR "/") + name;
        const QImage actual(screenshotPath);
        if (qEnvironmentVariableIntValue("VESK_UPDATE_SCREENSHOT_REFERENCES") == 1) {
            QDir().mkpath(QStringLiteral(VESK_SCREENSHOT_REFERENCE_DIR));
            // The highest compression: the references live in the repository.
            const bool saved = actual.save(referencePath, "PNG", 0);
            return result(saved,
                          saved ? QString() : QStringLiteral("cannot write ") + referencePath);
        }
        const QImage reference(referencePath);
        if (reference.isNull())
            return result(false, QStringLiteral("no reference %1; run with "
                                                "VESK_UPDATE_SCREENSHOT_REFERENCES=1 to make it")
                                     .arg(referencePath));
        const auto comparison = vesk::testing::compareScreenshots(actual, reference);
        if (comparison.matches())
            return result(true, {});
        QString diffPath = screenshotPath;
        diffPath.replace(QStringLiteral(".png"), QStringLiteral(".diff.png"));
        comparison.difference.save(diffPath);
        if (!comparison.sameSize)
            return result(false, QStringLiteral("%1: %2x%3 instead of the reference's %4x%5")
                                     .arg(name)
                                     .arg(actual.width())
                                     .arg(actual.height())
                                     .arg(reference.width())
                                     .arg(reference.height()));
        return result(false, QStringLiteral("%1: %2 % of the pixels differ from the reference "
                                            "(at most %3 %), see %4")
                                 .arg(name)
                                 .arg(100 * comparison.share(), 0, 'f', 2)
                                 .arg(100 * vesk::testing::ScreenshotComparison::maximumShare)
                                 .arg(diffPath));
    }

private:
    static QVariantMap result(bool ok, const QString &message)
    {
        return {{QStringLiteral("ok"), ok}, {QStringLiteral("message"), message}};
    }
};

// Whether the media previews play on the fake player.
class VideoPlayback : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool fake MEMBER fake)

public:
    bool fake = false;

    std::unique_ptr<vesk::MediaPlayback> make() const
    {
        if (!fake)
            return std::make_unique<vesk::QtMediaPlayback>();
        auto player = std::make_unique<vesk::test::FakePlayback>();
        player->durationMs = 95000;
        player->positionMs = 42000;
        player->volumePercent = 80;
        player->size = QSize(1280, 720);
        player->playsOnOpen = false;
        return player;
    }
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
        qml_register_types_Vesk_Workspaces();
        qml_register_types_Vesk_Media();
        vesk::AppFonts::loadBundled();
        translations_.initialize(QStringLiteral("fa"));
        server_ = std::make_unique<vesk::dev::DevServer>();
        server_->listenLocal();
        networkImages_ = std::make_shared<vesk::NetworkImageCache>(home_.filePath("image_cache"));
        requests_.server = server_.get();
        gate_.approve();
        connectivity_ =
            std::make_unique<vesk::ConnectivityService>(QUrl(server_->baseAddress()), logger_);
        client_ = std::make_unique<vesk::ApiClient>(vesk::apiBaseUrlFor(server_->baseAddress()),
                                                    gate_, *connectivity_, translations_, logger_);
        const auto token = []() -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("kit-views");
        };
        client_->configureAuth({token, token,
                                [](QString, std::optional<QString>) -> QCoro::Task<> { co_return; },
                                [] {}});
        cache_ = std::make_unique<vesk::LocalCacheService>(logger_, &storage_);
        repository_ = std::make_unique<vesk::DioShellRepository>(
            *client_, storage_, *cache_, *connectivity_, translations_, logger_);
        directory_ = std::make_unique<vesk::PeopleDirectory>(*repository_);
        // The media views over the stand-in's attachments, with folders in the throw-away home.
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
        media_->setPlaybackFactory([this] { return playback_.make(); });
        writeSampleAudio(home_.filePath("Downloads/tone.wav"));
    }

    // One second of a quiet 440 Hz tone, 8 kHz mono 16-bit PCM.
    static void writeSampleAudio(const QString &path)
    {
        constexpr int rate = 8000;
        QByteArray samples;
        for (int i = 0; i < rate; ++i) {
            const auto value = qint16(800 * std::sin(2 * M_PI * 440 * i / rate));
            samples.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
        }
        const auto le32 = [](quint32 v) {
            return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF) + char((v >> 16) & 0xFF) +
                   char((v >> 24) & 0xFF);
        };
        const auto le16 = [](quint16 v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); };
        QByteArray wav = "RIFF" + le32(36 + samples.size()) + "WAVEfmt " + le32(16) + le16(1) +
                         le16(1) + le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" +
                         le32(samples.size()) + samples;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(wav);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        vesk::test::installQuickTestQmlWarningGate();
        engine->addImportPath(QStringLiteral("qrc:/"));
        QDir().mkpath(QStringLiteral(VESK_SCREENSHOT_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("screenshotDir"),
                                                  QStringLiteral(VESK_SCREENSHOT_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("screenshotReferences"),
                                                  &references_);
        // What the kit's singletons wrap, as the composition root lends it to a window.
        vesk::EngineServices::attach(engine, logger_)
            .lend(translations_)
            .lend(holidays_)
            .lend(overlays_);
        engine->rootContext()->setContextProperty(QStringLiteral("mediaServerAddress"),
                                                  server_->baseAddress());
        engine->rootContext()->setContextProperty(QStringLiteral("peopleDirectory"),
                                                  directory_.get());
        engine->rootContext()->setContextProperty(QStringLiteral("standIn"), &requests_);
        vesk::AvatarImages::install(engine, vesk::mediaUrlResolverFor(server_->baseAddress()),
                                    networkImages_);
        vesk::MediaSession::install(engine, *media_);
        engine->rootContext()->setContextProperty(QStringLiteral("videoPlayback"), &playback_);
        engine->rootContext()->setContextProperty(QStringLiteral("sampleAudioPath"),
                                                  home_.filePath("Downloads/tone.wav"));
    }

    void cleanupTestCase()
    {
        media_.reset();
        downloads_.reset();
        images_.reset();
        bytes_.reset();
        directory_.reset();
        repository_.reset();
        cache_.reset();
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
    ScreenshotReferences references_;
    std::unique_ptr<vesk::dev::DevServer> server_;
    std::shared_ptr<vesk::NetworkImageCache> networkImages_;
    StandInRequests requests_;
    VideoPlayback playback_;
    vesk::ReleaseGate gate_;
    std::unique_ptr<vesk::ConnectivityService> connectivity_;
    std::unique_ptr<vesk::ApiClient> client_;
    vesk::SecureStorageService storage_{std::make_shared<vesk::MemoryProtectedStore>(), logger_};
    std::unique_ptr<vesk::LocalCacheService> cache_;
    std::unique_ptr<vesk::DioShellRepository> repository_;
    std::unique_ptr<vesk::PeopleDirectory> directory_;
    NoFileOpener opener_;
    std::unique_ptr<vesk::ChatLocalFiles> chatFiles_;
    std::unique_ptr<vesk::TrustedLocalFiles> trusted_;
    std::unique_ptr<vesk::ChatAttachmentBytesManager> bytes_;
    std::unique_ptr<vesk::AppImageCacheService> images_;
    std::unique_ptr<vesk::DownloadsViewModel> downloads_;
    std::unique_ptr<vesk::MediaSession> media_;
};

QUICK_TEST_MAIN_WITH_SETUP(ui_kit_views, Setup)

#include "quick_test_main.moc"
