#include "task_dialog_openers.h"

#include "core/records/json_fields.h"
#include "ui_kit/overlays/app_dialogs.h"

#include <QJSValue>
#include <QJsonObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantList>

#include <memory>

namespace vesk {

namespace {

// The task a detail dialog closed with: its result is the task's JSON object.
std::optional<TaskItem> taskOf(const QVariant &result)
{
    QVariant value = result;
    if (value.canConvert<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    const QJsonObject json = QJsonObject::fromVariantMap(value.toMap());
    if (json.isEmpty())
        return std::nullopt;
    try {
        return TaskItem::fromJson(json);
    } catch (const JsonTypeError &) {
        return std::nullopt;
    }
}

} // namespace

QString TaskDialogOpeners::detailDialogId(const QString &taskId)
{
    return QStringLiteral("task_detail_") + taskId;
}

// The dialogs' files load in the background (making them on the spot held the window while the
// first task page was built), so a dialog asked for before its file is ready (a linked task
// opened with the page) opens when it is. A caller that has gone by then gets nothing, as it
// would from a closing dialog.
void TaskDialogOpeners::whenLoaded(QQmlComponent *component, QQuickItem *context,
                                   std::function<void(QQuickItem *)> open)
{
    prepare();
    if (!component || !component->isLoading()) {
        open(context);
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(component, &QQmlComponent::statusChanged, &alive_,
                                   [connection, caller = QPointer<QQuickItem>(context),
                                    hadCaller = context != nullptr,
                                    open = std::move(open)](QQmlComponent::Status status) {
                                       if (status == QQmlComponent::Loading)
                                           return;
                                       QObject::disconnect(*connection);
                                       if (hadCaller && !caller)
                                           return;
                                       open(caller);
                                   });
}

TaskDialogOpeners::TaskDialogOpeners(AppDialogs &dialogs, QQmlComponent *detailDialog,
                                     QUrl detailSource, QQmlComponent *assigneesDialog,
                                     QUrl assigneesSource)
    : dialogs_(dialogs), detailDialog_(detailDialog), detailSource_(std::move(detailSource)),
      assigneesDialog_(assigneesDialog), assigneesSource_(std::move(assigneesSource))
{}

void TaskDialogOpeners::prepare()
{
    for (const auto &[component, source] : {std::pair(detailDialog_.data(), &detailSource_),
                                            std::pair(assigneesDialog_.data(), &assigneesSource_)})
        if (component && component->isNull() && component->url().isEmpty() && !source->isEmpty())
            component->loadUrl(*source, QQmlComponent::Asynchronous);
}

void TaskDialogOpeners::showTaskDetailDialog(QQuickItem *context, const QString &taskId,
                                             const std::optional<TaskItem> &initialTask,
                                             std::function<void(std::optional<TaskItem>)> onClosed)
{
    whenLoaded(detailDialog_, context,
               [this, taskId, initialTask, onClosed = std::move(onClosed)](QQuickItem *caller) {
                   openDetail(caller, taskId, initialTask, onClosed);
               });
}

void TaskDialogOpeners::openDetail(QQuickItem *context, const QString &taskId,
                                   const std::optional<TaskItem> &initialTask,
                                   std::function<void(std::optional<TaskItem>)> onClosed)
{
    QVariantMap properties{
        {QStringLiteral("taskId"), taskId},
        {QStringLiteral("initialTask"),
         initialTask ? QVariant(initialTask->toJson().toVariantMap()) : QVariant()}};
    const QString id = detailDialogId(taskId);
    QPointer<QObject> model;
    if (detailModel_ && !dialogs_.isOpen(id)) {
        model = detailModel_(taskId, initialTask);
        properties.insert(QStringLiteral("model"), QVariant::fromValue(model.data()));
    }
    QObject *dialog = dialogs_.open(detailDialog_, context, id, true, properties,
                                    [onClosed = std::move(onClosed)](const QVariant &result) {
                                        if (onClosed)
                                            onClosed(taskOf(result));
                                    });
    // The model goes after the dialog, not when the dialog gives its result: the dialog's
    // bindings read it until the dialog itself is gone, and a model deleted first would leave
    // every one of them reading a property of null.
    if (model && dialog)
        QObject::connect(dialog, &QObject::destroyed, model, &QObject::deleteLater);
    else if (model)
        model->deleteLater();
}

void TaskDialogOpeners::showTaskAssigneesDialog(QQuickItem *context, const QList<TaskUser> &people,
                                                std::function<void()> onClosed)
{
    QVariantList list;
    for (const TaskUser &person : people) {
        QVariantMap row = person.toJson().toVariantMap();
        // What a row draws besides the names: the picture to load ("" for initials) and the
        // handle (the server's, else "@" and the username, else "").
        row.insert(QStringLiteral("picture"), person.avatarSource().value_or(QString()));
        QString handle = person.usernameHandle.value_or(QString());
        if (handle.isEmpty() && person.username && !person.username->isEmpty())
            handle = QLatin1Char('@') + *person.username;
        row.insert(QStringLiteral("handle"), handle);
        list.append(row);
    }
    whenLoaded(assigneesDialog_, context,
               [this, list = std::move(list), onClosed = std::move(onClosed)](QQuickItem *caller) {
                   dialogs_.open(assigneesDialog_, caller, kAssigneesDialogId, true,
                                 {{QStringLiteral("people"), list}}, [onClosed](const QVariant &) {
                                     if (onClosed)
                                         onClosed();
                                 });
               });
}

} // namespace vesk
