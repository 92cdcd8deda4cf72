#pragma once

#include "tasks/data/task_item.h"
#include "tasks/data/task_user.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QQmlComponent;
class QQuickItem;

namespace vesk {

class AppDialogs;

// The two ways any view opens a task dialog: the detail of one task, and the read-only list of
// a task's assignees. Both go through the kit's unique dialogs, so a second request while the
// same dialog is open opens nothing and is answered at once with nothing. A caller that has
// gone when the dialog closes hears nothing. The task screens hand in the two dialog
// components and their files, which load in the background from prepare() on: a dialog asked
// for before its component is ready opens once it is (and not at all when its caller has gone
// by then).
class TaskDialogOpeners
{
public:
    static inline const QString kAssigneesDialogId = QStringLiteral("task_assignees_dialog");
    // "task_detail_" and the task id: one detail dialog per task.
    static QString detailDialogId(const QString &taskId);

    TaskDialogOpeners(AppDialogs &dialogs, QQmlComponent *detailDialog, QUrl detailSource,
                      QQmlComponent *assigneesDialog, QUrl assigneesSource);

    // Starts loading the files of the components that have none yet. A page that opens the
    // dialogs calls it once it is whole: loaded while a page is being built, the dialogs' many
    // types keep the engine's type loader, and the page's own loads wait for it. A dialog asked
    // for earlier starts its own load.
    void prepare();

    // Makes the model a detail dialog shows (given to it as "model"); it goes when the dialog
    // closes.
    using DetailModelFactory =
        std::function<QObject *(const QString &taskId, const std::optional<TaskItem> &initialTask)>;
    void setDetailModelFactory(DetailModelFactory factory) { detailModel_ = std::move(factory); }

    // Opens the detail dialog with the properties "taskId" and "initialTask" (the task's JSON
    // object, or null), and "model" when a factory is set; `onClosed` gets the task the dialog
    // closed with (its JSON object as the dialog's result), or none.
    void showTaskDetailDialog(QQuickItem *context, const QString &taskId,
                              const std::optional<TaskItem> &initialTask,
                              std::function<void(std::optional<TaskItem>)> onClosed);
    // Opens the assignees dialog with the property "people" (the people's JSON objects, each
    // also with "picture", the address to load or "", and "handle"); `onClosed` runs when it
    // closes.
    void showTaskAssigneesDialog(QQuickItem *context, const QList<TaskUser> &people,
                                 std::function<void()> onClosed = {});

private:
    void whenLoaded(QQmlComponent *component, QQuickItem *context,
                    std::function<void(QQuickItem *)> open);
    void openDetail(QQuickItem *context, const QString &taskId,
                    const std::optional<TaskItem> &initialTask,
                    std::function<void(std::optional<TaskItem>)> onClosed);

    AppDialogs &dialogs_;
    QPointer<QQmlComponent> detailDialog_;
    QUrl detailSource_;
    QPointer<QQmlComponent> assigneesDialog_;
    QUrl assigneesSource_;
    DetailModelFactory detailModel_;
    // Ends the waits for a component still loading when the openers go.
    QObject alive_;
};

} // namespace vesk
