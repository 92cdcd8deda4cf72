#pragma once

// What the real task detail dialog needs around it in a Quick Test: the detail notifier over the
// test's task repository and caches, a shell with the demo user in the own workspace, the media
// session its pictures and files go through, and the window's task dialog openers with the
// dialog's model made per dialog. The detail's own tests and the views that open a task (the
// task list page) use it, so that they open the dialog the app opens.

#include "chat/data/chat_local_files.h"
#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/storage/local_cache_service.h"
#include "devserver/task_store.h"
#include "devserver/workspace_store.h"
#include "media/app_image_cache_service.h"
#include "media/data/chat_attachment_bytes_manager.h"
#include "media/data/downloads_view_model.h"
#include "media/data/file_opener.h"
#include "media/data/trusted_local_files.h"
#include "media/media_session.h"
#include "tasks/data/task_cache_service.h"
#include "tasks/data/task_repository.h"
#include "tasks/detail/task_detail_dialog_model.h"
#include "tasks/detail/task_detail_notifier.h"
#include "tasks/detail/task_detail_shell_access.h"
#include "tasks/task_dialog_openers.h"
#include "ui_kit/images/avatar_images.h"
#include "ui_kit/images/media_url.h"
#include "ui_kit/images/network_image_cache.h"
#include "ui_kit/overlays/app_dialogs.h"

#include <QDebug>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QtQml/qqml.h>

#include <functional>
#include <memory>

extern void qml_register_types_Vesk_Media();
extern void qml_register_types_Vesk_Chat();
extern void qml_register_types_Vesk_TaskDetail();

namespace vesk::test {

// The demo user in the own workspace, with the website project.
class DemoTaskDetailShell : public TaskDetailShellAccess
{
public:
    std::optional<QString> currentWorkspaceId() const override
    {
        return QString::fromLatin1(dev::WorkspaceStore::kOwnWorkspaceId);
    }
    std::optional<TaskUser> currentUser() const override
    {
        return TaskUser{.id = QString::fromLatin1(dev::WorkspaceStore::kDemoUserId),
                        .name = QStringLiteral("سارا احمدی"),
                        .displayName = QStringLiteral("سارا احمدی")};
    }
    QList<ProjectModel> projects() const override
    {
        ProjectModel project;
        project.id = QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId);
        project.name = QStringLiteral("وب\u200Cسایت");
        project.icon = QStringLiteral("folder");
        return {project};
    }
};

class TaskDetailEnvironment
{
public:
    struct Services
    {
        ApiClient &client;
        TaskRepository &repository;
        TaskCacheService &taskCache;
        LocalCacheService &cache;
        const TranslationService &translations;
        std::shared_ptr<AppLogger> logger;
        QString serverAddress;
        // A folder of the test's own: the image cache, downloads and staged files go under it.
        QString home;
    };

    // The QML modules the dialog imports besides the kit's.
    static void registerTypes()
    {
        qml_register_types_Vesk_Media();
        qml_register_types_Vesk_Chat();
        qml_register_types_Vesk_TaskDetail();
    }

    explicit TaskDetailEnvironment(Services services) : services_(std::move(services))
    {
        const QDir home(services_.home);
        notifier_ = std::make_unique<TaskDetailNotifier>(
            TaskDetailServices{services_.repository, services_.taskCache, services_.cache,
                               services_.translations, shell_, services_.logger});
        networkImages_ = std::make_shared<NetworkImageCache>(home.filePath("image_cache"));
        const QString downloads = home.filePath("Downloads");
        QDir().mkpath(downloads);
        QDir().mkpath(temporaryFolder());
        chatFiles_ =
            std::make_unique<ChatLocalFiles>(downloads + "/Vesk Downloads", temporaryFolder());
        trusted_ = std::make_unique<TrustedLocalFiles>(chatFiles_.get(),
                                                       QStringList{home.filePath("cache")});
        bytes_ =
            std::make_unique<ChatAttachmentBytesManager>(home.filePath("cache"), trusted_.get());
        const MediaUrlResolver resolve = mediaUrlResolverFor(services_.serverAddress);
        images_ = std::make_unique<AppImageCacheService>(*bytes_, networkImages_, resolve);
        downloads_ = std::make_unique<DownloadsViewModel>(
            services_.client, *bytes_, chatFiles_.get(), opener_,
            DownloadFolders{{downloads}, home.filePath("cache/downloads_index.json"), {}});
        media_ = std::make_unique<MediaSession>(services_.client, *bytes_, *downloads_, *images_,
                                                resolve);
    }

    // Ends the notifier first, then the media session and what it reads from.
    ~TaskDetailEnvironment()
    {
        openers_.reset();
        notifier_.reset();
        media_.reset();
        downloads_.reset();
        images_.reset();
        bytes_.reset();
    }

    TaskDetailEnvironment(const TaskDetailEnvironment &) = delete;
    TaskDetailEnvironment &operator=(const TaskDetailEnvironment &) = delete;

    // The avatars and the media session of the engine the dialog is made in.
    void install(QQmlEngine *engine)
    {
        AvatarImages::install(engine, mediaUrlResolverFor(services_.serverAddress), networkImages_);
        MediaSession::install(engine, *media_);
    }

    TaskDetailNotifier &notifier() { return *notifier_; }
    QString temporaryFolder() const { return QDir(services_.home).filePath("tmp"); }

    // Toasts the dialog shows reach this.
    std::function<void(const QString &text, int colorRole)> showToast{};

    TaskDetailScreenServices screens()
    {
        return TaskDetailScreenServices{.notifier = *notifier_,
                                        .shell = shell_,
                                        .localCache = services_.cache,
                                        .repository = services_.repository,
                                        .translations = services_.translations,
                                        .showToast =
                                            [this](const QString &text, int role) {
                                                if (showToast)
                                                    showToast(text, role);
                                            },
                                        .copyText = [](const QString &) {},
                                        .navigate = [](const QString &) {},
                                        .webHost = QStringLiteral("https://app.example"),
                                        .temporaryFolder = temporaryFolder()};
    }

    // The window's openers over the engine's unique dialogs, made once: the real detail dialog
    // with a model of its own per dialog, and `assignees` for the assignees' list (the detail
    // dialog itself when none is given).
    TaskDialogOpeners &openers(QQmlEngine *engine, QQmlComponent *assignees = nullptr)
    {
        if (openers_)
            return *openers_;
        static const int dialogsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppDialogs");
        dialogs_ = engine->singletonInstance<AppDialogs *>(dialogsType);
        // Qt 6.4 cannot create a component by module and type name; the module's resource path
        // stands in for it.
        detailDialog_ = std::make_unique<QQmlComponent>(
            engine, QUrl(QStringLiteral("qrc:/Vesk/TaskDetail/TaskDetailDialog.qml")));
        if (detailDialog_->isError())
            qWarning().noquote() << detailDialog_->errorString();
        openers_ = std::make_unique<TaskDialogOpeners>(*dialogs_, detailDialog_.get(), QUrl(),
                                                       assignees ? assignees : detailDialog_.get(),
                                                       QUrl());
        openers_->setDetailModelFactory(
            [this](const QString &id, const std::optional<TaskItem> &initial) {
                return static_cast<QObject *>(new TaskDetailDialogModel(screens(), id, initial));
            });
        return *openers_;
    }

    AppDialogs &dialogs() { return *dialogs_; }

private:
    struct NoFileOpener : FileOpener
    {
        bool open(const QString &) override { return true; }
        bool reveal(const QString &) override { return true; }
    };

    Services services_;
    DemoTaskDetailShell shell_;
    std::unique_ptr<TaskDetailNotifier> notifier_;
    std::shared_ptr<NetworkImageCache> networkImages_;
    NoFileOpener opener_;
    std::unique_ptr<ChatLocalFiles> chatFiles_;
    std::unique_ptr<TrustedLocalFiles> trusted_;
    std::unique_ptr<ChatAttachmentBytesManager> bytes_;
    std::unique_ptr<AppImageCacheService> images_;
    std::unique_ptr<DownloadsViewModel> downloads_;
    std::unique_ptr<MediaSession> media_;
    AppDialogs *dialogs_ = nullptr;
    std::unique_ptr<QQmlComponent> detailDialog_;
    std::unique_ptr<TaskDialogOpeners> openers_;
};

} // namespace vesk::test
