// Qt Quick Test main of the profile views: the kit's, the media's and the profile's QML modules
// compiled in, the bundled fonts and translations, the stand-in backend on a loopback port with
// the demo account signed in, and the profile screens over the account repository, with a
// stand-in for the shell's current user ("harness": the screens, the user, the toasts shown,
// the requests sent, what the sign-out did, a picture to upload).
// Screenshots land in <build>/screenshots/profile.

#include "core/app/app_fonts.h"
#include "core/auth/auth_repository.h"
#include "core/i18n/translation_service.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "core/providers/engine_services.h"
#include "core/records/record_read_hooks.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/protected_store.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/dev_server.h"
#include "profile/profile_screens.h"
#include "support/demo_session.h"
#include "support/qml_warning_gate.h"
#include "support/run_task.h"
#include "support/view_test_engine.h"
#include "ui_kit/images/avatar_images.h"
#include "ui_kit/images/media_url.h"
#include "ui_kit/images/network_image_cache.h"
#include "ui_kit/overlays/app_overlay_registry.h"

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
extern void qml_register_types_Vesk_Media();
extern void qml_register_types_Vesk_Workspaces();
extern void qml_register_types_Vesk_Projects();
extern void qml_register_types_Vesk_Profile();

class Harness : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vesk::ProfileScreens *screens READ screens CONSTANT)
    Q_PROPERTY(QVariant user READ user NOTIFY changed)
    Q_PROPERTY(QStringList toasts READ toasts NOTIFY changed)
    Q_PROPERTY(QStringList events READ events NOTIFY changed)

public:
    vesk::ProfileScreens *screens() const { return screens_; }
    QVariant user() const { return user_ ? QVariant::fromValue(*user_) : QVariant(); }
    QStringList toasts() const { return toasts_; }
    QStringList events() const { return events_; }
    std::optional<vesk::UserProfile> currentUser() const { return user_; }

    void attach(vesk::ProfileScreens *screens, vesk::dev::DevServer *server,
                vesk::TranslationService *translations)
    {
        screens_ = screens;
        server_ = server;
        translations_ = translations;
    }
    void setUser(const std::optional<vesk::UserProfile> &user)
    {
        user_ = user;
        if (screens_)
            screens_->shellChanged();
        Q_EMIT changed();
    }
    void toast(const QString &text, bool success)
    {
        toasts_.append((success ? QStringLiteral("ok ") : QStringLiteral("error ")) + text);
        Q_EMIT changed();
    }
    void event(const QString &text)
    {
        events_.append(text);
        Q_EMIT changed();
    }

    Q_INVOKABLE void clear()
    {
        toasts_.clear();
        events_.clear();
        server_->resetCounters();
        server_->clearScripts();
        Q_EMIT changed();
    }
    Q_INVOKABLE int calls(const QString &path) const { return server_->callCount(path); }
    // "METHOD path" of every request since the last clear().
    Q_INVOKABLE QStringList requests() const
    {
        QStringList lines;
        for (const vesk::dev::LoggedRequest &request : server_->requests())
            lines << QString::fromLatin1(request.method.toLatin1()) + QLatin1Char(' ') +
                         request.path;
        return lines;
    }
    Q_INVOKABLE QVariantMap lastBody(const QString &method, const QString &path) const
    {
        const QList<vesk::dev::LoggedRequest> requests = server_->requests();
        for (auto it = requests.crbegin(); it != requests.crend(); ++it)
            if (it->method == method && it->path == path)
                return QJsonDocument::fromJson(it->body).object().toVariantMap();
        return {};
    }
    // Holds the path's next answers back for a while (the route's own answer).
    Q_INVOKABLE void slowDown(const QString &path, int ms)
    {
        vesk::dev::ScriptedReply reply;
        reply.delayMs = ms;
        reply.passThrough = true;
        reply.times = -1;
        server_->script(path, reply);
    }
    Q_INVOKABLE void fail(const QString &path, int status)
    {
        vesk::dev::ScriptedReply reply;
        reply.status = status;
        reply.body = R"({"detail":"refused"})";
        server_->script(path, reply);
    }
    Q_INVOKABLE void setLanguage(const QString &language) { translations_->setLocale(language); }
    // The settings' calendar as the window's start hands it on (CalendarDates' values).
    Q_INVOKABLE void setCalendar(int calendar) { screens_->setCalendarSystem(calendar); }
    // A cropped picture as the cropper answers it.
    Q_INVOKABLE QString pictureDataAddress() const
    {
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(QColor(0xD8, 0x6F, 0x2F));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
    }

Q_SIGNALS:
    void changed();

private:
    vesk::ProfileScreens *screens_ = nullptr;
    vesk::dev::DevServer *server_ = nullptr;
    vesk::TranslationService *translations_ = nullptr;
    std::optional<vesk::UserProfile> user_;
    QStringList toasts_;
    QStringList events_;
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
        qml_register_types_Vesk_Media();
        qml_register_types_Vesk_Workspaces();
        qml_register_types_Vesk_Projects();
        qml_register_types_Vesk_Profile();
        vesk::AppFonts::loadBundled();
        translations_.initialize(QStringLiteral("fa"));
        server_ = std::make_unique<vesk::dev::DevServer>();
        server_->listenLocal();
        networkImages_ = std::make_shared<vesk::NetworkImageCache>(home_.filePath("image_cache"));
        start();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        vesk::test::installQuickTestQmlWarningGate();
        vesk::test::prepareViewTestEngine(engine, QStringLiteral(VESK_SCREENSHOT_DIR), &harness_,
                                          translations_, logger_, holidays_, overlays_);
        vesk::AvatarImages::install(engine, vesk::mediaUrlResolverFor(server_->baseAddress()),
                                    networkImages_);
    }

    void cleanupTestCase()
    {
        screens_.reset();
        repository_.reset();
        networkImages_.reset();
        vesk::recordReadHooks().resolveMediaUrl = nullptr;
    }

private:
    void start()
    {
        using namespace vesk;
        recordReadHooks().resolveMediaUrl = mediaUrlResolverFor(server_->baseAddress());
        client_ = test::storedTokenClient(server_->baseAddress(), gate_, connectivity_,
                                          translations_, logger_, storage_);
        test::signInDemo(*client_, storage_);
        repository_ = std::make_unique<DioAuthRepository>(*client_, storage_, cache_,
                                                          *connectivity_, translations_);
        harness_.setUser(test::runTask(repository_->fetchCurrentProfile()));

        ProfileShellAccess shell;
        shell.currentUser = [this] { return harness_.currentUser(); };
        shell.updateCurrentUser = [this](const UserProfile &user) { harness_.setUser(user); };
        shell.evictImage = [this](const QString &address) {
            harness_.event(QStringLiteral("evicted ") + address);
        };
        shell.fetchUserProfile = [this]() -> QCoro::Task<UserProfile> {
            const std::optional<UserProfile> user = co_await repository_->fetchCurrentProfile();
            co_return user.value_or(UserProfile{});
        };
        shell.signOut = [this]() -> QCoro::Task<> {
            harness_.event(QStringLiteral("signed out"));
            co_return;
        };
        shell.resetHistory = [this] { harness_.event(QStringLiteral("history reset")); };
        shell.showSignIn = [this] { harness_.event(QStringLiteral("/login")); };
        screens_ = std::make_unique<ProfileScreens>(
            *repository_, shell, translations_,
            [this](const QString &text, bool success) { harness_.toast(text, success); });
        harness_.attach(screens_.get(), server_.get(), &translations_);
    }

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
    std::unique_ptr<vesk::DioAuthRepository> repository_;
    std::unique_ptr<vesk::ProfileScreens> screens_;
    Harness harness_;
};

QUICK_TEST_MAIN_WITH_SETUP(profile_views, Setup)

#include "profile_views_quick_test_main.moc"
