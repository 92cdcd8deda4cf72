// Qt Quick Test main of the task detail dialog: the kit's, chat's, media's and the detail's QML
// modules compiled in, the bundled fonts and translations, the stand-in backend on a loopback
// port with the demo account signed in, the detail notifier over its task repository with a
// shell of the test's own, and the window's task dialog openers over the engine's unique
// dialogs ("harness"). Screenshots land in <build>/screenshots/tasks.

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
#include "devserver/task_store.h"
#include "devserver/workspace_store.h"
#include "media/app_image_cache_service.h"
#include "media/data/chat_attachment_bytes_manager.h"
#include "media/data/downloads_view_model.h"
#include "media/data/file_opener.h"
#include "media/data/trusted_local_files.h"
#include "media/media_session.h"
#include "support/demo_session.h"
#include "support/qml_warning_gate.h"
#include "support/view_test_engine.h"
#include "tasks/data/dio_task_repository.h"
#include "tasks/data/task_cache_service.h"
#include "tasks/detail/task_detail_dialog_model.h"
#include "tasks/detail/task_detail_notifier.h"
#include "tasks/detail/task_detail_shell_access.h"
#include "tasks/task_dialog_openers.h"
#include "ui_kit/images/avatar_images.h"
#include "ui_kit/images/media_url.h"
#include "ui_kit/images/network_image_cache.h"
#include "ui_kit/overlays/app_dialogs.h"
#include "ui_kit/overlays/app_overlay_registry.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtQml/qqml.h>
#include <QtQuickTest>

#include <memory>

extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();
extern void qml_register_types_Vesk_Media();
extern void qml_register_types_Vesk_Chat();
extern void qml_register_types_Vesk_TaskDetail();

namespace {

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

// The demo user in the own workspace, with the website project.
class Shell : public vesk::TaskDetailShellAccess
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
                              .displayName = QStringLiteral("سارا احمدی")};
    }
    QList<vesk::ProjectModel> projects() const override
    {
        vesk::ProjectModel project;
        project.id = latin(vesk::dev::WorkspaceStore::kWebsiteProjectId);
        project.name = QStringLiteral("وب\u200Cسایت");
        project.icon = QStringLiteral("folder");
        return {project};
    }
};

struct NoFileOpener : vesk::FileOpener
{
    bool open(const QString &) override { return true; }
    bool reveal(const QString &) override { return true; }
};

} // namespace

class Harness : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString designTaskId READ designTaskId CONSTANT)
    Q_PROPERTY(QVariant closedWith READ closedWith NOTIFY changed)
    Q_PROPERTY(QStringList toasts READ toasts NOTIFY changed)

public:
    std::function<vesk::TaskDetailScreenServices()> screens;
    std::function<vesk::dev::TaskStore &()> store;
    std::function<void()> reset;

    QString designTaskId() const { return latin(vesk::dev::TaskStore::kDesignTaskId); }
    QVariant closedWith() const { return closedWith_; }
    QStringList toasts() const { return toasts_; }
    void toast(const QString &text)
    {
        toasts_.append(text);
        Q_EMIT changed();
    }

    // What a board card's tap does: the window's openers show the task's dialog, with the
    // card's record when `withRecord`.
    Q_INVOKABLE QObject *openTask(QQuickItem *context, const QString &taskId, bool withRecord)
    {
        QQmlEngine *engine = qmlEngine(context);
        if (!openers_) {
            static const int dialogsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppDialogs");
            dialogs_ = engine->singletonInstance<vesk::AppDialogs *>(dialogsType);
            component_ = std::make_unique<QQmlComponent>(
                engine, QUrl(QStringLiteral("qrc:/Vesk/TaskDetail/TaskDetailDialog.qml")));
            if (component_->isError())
                qWarning().noquote() << component_->errorString();
            openers_ = std::make_unique<vesk::TaskDialogOpeners>(*dialogs_, component_.get(),
                                                                 component_.get());
            openers_->setDetailModelFactory(
                [this](const QString &id, const std::optional<vesk::TaskItem> &initial) {
                    return static_cast<QObject *>(
                        new vesk::TaskDetailDialogModel(screens(), id, initial));
                });
        }
        std::optional<vesk::TaskItem> record;
        if (withRecord) {
            if (const QJsonObject *task = store().task(taskId))
                record = vesk::TaskItem::fromJson(vesk::dev::TaskStore::summary(*task));
        }
        closedWith_ = QVariant();
        openers_->showTaskDetailDialog(
            context, taskId, record, [this](std::optional<vesk::TaskItem> task) {
                closedWith_ = task ? QVariant(task->title) : QVariant(QString());
                Q_EMIT changed();
            });
        return dialogs_->dialogFor(vesk::TaskDialogOpeners::detailDialogId(taskId));
    }

    // A picture pasted into the composer: bytes only, as an image data address.
    Q_INVOKABLE void stagePicture(QObject *leftPanel)
    {
        auto *panel = qobject_cast<vesk::TaskDetailLeftPanelState *>(leftPanel);
        vesk::AiPromptAttachment picture;
        picture.id = QStringLiteral("img_1");
        picture.name = QStringLiteral("screen.png");
        picture.type = QStringLiteral("image");
        picture.url = QStringLiteral(
            "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8"
            "z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
        panel->addStagedFile(picture);
    }

    Q_INVOKABLE QVariantMap serverTask(const QString &taskId) const
    {
        const QJsonObject *task = store().task(taskId);
        return task ? task->toVariantMap() : QVariantMap();
    }

    // A fresh stand-in and detail state for the next case.
    Q_INVOKABLE void resetData() { reset(); }

Q_SIGNALS:
    void changed();

private:
    vesk::AppDialogs *dialogs_ = nullptr;
    std::unique_ptr<QQmlComponent> component_;
    std::unique_ptr<vesk::TaskDialogOpeners> openers_;
    QVariant closedWith_;
    QStringList toasts_;
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        using namespace vesk;
        LogFacility::instance().setPrinting(false);
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        qputenv("VESK_TEST_MODE", "1");
        qml_register_types_Vesk_Core();
        qml_register_types_Vesk_UiKit();
        qml_register_types_Vesk_Media();
        qml_register_types_Vesk_Chat();
        qml_register_types_Vesk_TaskDetail();
        AppFonts::loadBundled();
        translations_.initialize(QStringLiteral("fa"));
        server_ = std::make_unique<dev::DevServer>();
        server_->listenLocal();
        client_ = test::storedTokenClient(server_->baseAddress(), gate_, connectivity_,
                                          translations_, logger_, storage_);
        test::signInDemo(*client_, storage_);
        repository_ =
            std::make_unique<DioTaskRepository>(*client_, taskCache_, translations_, logger_);
        notifier_ = std::make_unique<TaskDetailNotifier>(
            TaskDetailServices{*repository_, taskCache_, cache_, translations_, shell_, logger_});

        networkImages_ = std::make_shared<NetworkImageCache>(home_.filePath("image_cache"));
        const QString downloads = home_.filePath("Downloads");
        QDir().mkpath(downloads);
        chatFiles_ =
            std::make_unique<ChatLocalFiles>(downloads + "/Vesk Downloads", home_.filePath("tmp"));
        trusted_ = std::make_unique<TrustedLocalFiles>(chatFiles_.get(),
                                                       QStringList{home_.filePath("cache")});
        bytes_ =
            std::make_unique<ChatAttachmentBytesManager>(home_.filePath("cache"), trusted_.get());
        const MediaUrlResolver resolve = mediaUrlResolverFor(server_->baseAddress());
        images_ = std::make_unique<AppImageCacheService>(*bytes_, networkImages_, resolve);
        downloads_ = std::make_unique<DownloadsViewModel>(
            *client_, *bytes_, chatFiles_.get(), opener_,
            DownloadFolders{{downloads}, home_.filePath("cache/downloads_index.json"), {}});
        media_ = std::make_unique<MediaSession>(*client_, *bytes_, *downloads_, *images_, resolve);

        harness_.screens = [this] {
            return TaskDetailScreenServices{
                .notifier = *notifier_,
                .shell = shell_,
                .localCache = cache_,
                .repository = *repository_,
                .translations = translations_,
                .showToast = [this](const QString &text, int) { harness_.toast(text); },
                .copyText = [](const QString &) {},
                .navigate = [](const QString &) {},
                .webHost = QStringLiteral("https://app.example"),
                .temporaryFolder = home_.filePath("tmp")};
        };
        QDir().mkpath(home_.filePath("tmp"));
        harness_.store = [this]() -> dev::TaskStore & { return server_->taskStore(); };
        harness_.reset = [this] {
            server_->taskStore() = dev::TaskStore::demo();
            taskCache_.clear();
            notifier_->forgetTask(latin(dev::TaskStore::kDesignTaskId));
        };
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        vesk::test::installQuickTestQmlWarningGate();
        vesk::test::prepareViewTestEngine(engine, QStringLiteral(VESK_SCREENSHOT_DIR), &harness_,
                                          translations_, logger_, holidays_, overlays_);
        vesk::AvatarImages::install(engine, vesk::mediaUrlResolverFor(server_->baseAddress()),
                                    networkImages_);
        vesk::MediaSession::install(engine, *media_);
    }

    void cleanupTestCase()
    {
        notifier_.reset();
        media_.reset();
        downloads_.reset();
        images_.reset();
        bytes_.reset();
    }

private:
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
    std::unique_ptr<vesk::TaskDetailNotifier> notifier_;
    std::shared_ptr<vesk::NetworkImageCache> networkImages_;
    NoFileOpener opener_;
    std::unique_ptr<vesk::ChatLocalFiles> chatFiles_;
    std::unique_ptr<vesk::TrustedLocalFiles> trusted_;
    std::unique_ptr<vesk::ChatAttachmentBytesManager> bytes_;
    std::unique_ptr<vesk::AppImageCacheService> images_;
    std::unique_ptr<vesk::DownloadsViewModel> downloads_;
    std::unique_ptr<vesk::MediaSession> media_;
    Harness harness_;
};

QUICK_TEST_MAIN_WITH_SETUP(task_detail_views, Setup)

#include "task_detail_quick_test_main.moc"
