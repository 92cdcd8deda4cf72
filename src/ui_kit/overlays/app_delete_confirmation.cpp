/*
 * Fills in the texts of a delete confirmation, opens it through AppDialogs and turns its one
 * result into callbacks and a toast. show() resolves the arguments first and passes the texts to
 * the dialog as initial properties; the success text and its flag stay in the callback. That
 * callback runs the caller's action, then the toast, then onResult.
 */
#include "app_delete_confirmation.h"

#include "app_dialogs.h"
#include "app_toasts.h"

#include <QPointer>
#include <QQmlComponent>

namespace vesk {

namespace {

// Falls back to the translation when the key is absent or null; an empty string counts as given
// and stays empty.
QString text(const QVariantMap &args, const char *key, const char *translationKey)
{
    const auto it = args.constFind(QLatin1String(key));
    if (it != args.constEnd() && !it->isNull())
        return it->toString();
    return qtTrId(translationKey);
}

template <typename T> T *singleton(QQmlEngine *engine, const char *name)
{
    if (!engine)
        return nullptr;
    // The id is negative when no such type is registered, and callers then get null.
    const int id = qmlTypeId("Vesk.UiKit", 1, 0, name);
    return id < 0 ? nullptr : engine->singletonInstance<T *>(id);
}

} // namespace

QString AppDeleteConfirmation::defaultTitle(const QString &subjectName)
{
    const QString plain = qtTrId("ai.delete_conversation");
    const QString name = subjectName.trimmed();
    // A new chat has no name of its own yet; quoting its placeholder would read oddly.
    // Written with and without the zero-width non-joiner, as both spellings reach us.
    const QStringList untitled{QStringLiteral("گفتگوی جدید"), QStringLiteral("گفتوگوی جدید"),
                               QStringLiteral("گفت\u200cوگوی جدید"), QStringLiteral("New Chat"),
                               qtTrId("sidebar.cta.new_chat")};
    // " Budget " is trimmed and quoted as «Budget» after the plain title, while "New Chat" or
    // blanks alone give just the plain title.
    if (name.isEmpty() || untitled.contains(name))
        return plain;
    return plain + QStringLiteral(" «") + name + QStringLiteral("»");
}

QVariantMap AppDeleteConfirmation::resolve(const QVariantMap &args) const
{
    QVariantMap out;
    out[QStringLiteral("title")] =
        args.contains(QStringLiteral("title")) && !args.value(QStringLiteral("title")).isNull()
            ? args.value(QStringLiteral("title")).toString()
            : defaultTitle(args.value(QStringLiteral("subjectName")).toString());
    out[QStringLiteral("message")] = text(args, "message", "ai.delete_conversation_confirm");
    out[QStringLiteral("confirmLabel")] = text(args, "confirmLabel", "ai.delete_button");
    out[QStringLiteral("successMessage")] = text(args, "successMessage", "ai.conversation_deleted");
    // The default of true applies only to an absent key; an explicit null reads as false and turns
    // the toast off.
    out[QStringLiteral("notifySuccess")] =
        args.value(QStringLiteral("notifySuccess"), true).toBool();
    const QString id = args.value(QStringLiteral("dialogId")).toString();
    // Callers that pass no identifier share this one, so only one of their dialogs can be open at
    // a time.
    out[QStringLiteral("dialogId")] = id.isEmpty() ? QStringLiteral("delete_conversation") : id;
    return out;
}

void AppDeleteConfirmation::show(QQuickItem *context, const QVariantMap &args,
                                 const QJSValue &onConfirm, const QJSValue &onResult)
{
    QQmlEngine *engine = qmlEngine(this);
    auto *dialogs = singleton<AppDialogs>(engine, "AppDialogs");
    if (!engine || !dialogs)
        return;
    const QVariantMap resolved = resolve(args);
    // Made on the first call and reused by later ones; as a child of this object it lives as long
    // as this does.
    if (!component_)
        component_ = new QQmlComponent(
            engine, QUrl(QStringLiteral("qrc:/Vesk/UiKit/DeleteConfirmationDialog.qml")), this);
    const QVariantMap properties{{QStringLiteral("title"), resolved.value("title")},
                                 {QStringLiteral("message"), resolved.value("message")},
                                 {QStringLiteral("confirmLabel"), resolved.value("confirmLabel")}};
    const bool notify = resolved.value(QStringLiteral("notifySuccess")).toBool();
    const QString success = resolved.value(QStringLiteral("successMessage")).toString();
    // Guarded because the dialog closes later, when the toasts object may already be gone; the
    // toast is then skipped.
    QPointer<AppToasts> toasts(singleton<AppToasts>(engine, "AppToasts"));
    dialogs->open(component_, context, resolved.value(QStringLiteral("dialogId")).toString(), true,
                  properties,
                  [engine, toasts, notify, success, onConfirm, onResult](const QVariant &r) {
                      // Keeps three outcomes apart: true is confirmed, false is answered but not
                      // confirmed, and a null or invalid result is unanswered and reaches onResult
                      // as null.
                      const bool answered = r.isValid() && !r.isNull();
                      const bool confirmed = answered && r.toBool();
                      // The caller's action runs once the dialog has closed, then the toast.
                      if (confirmed && onConfirm.isCallable())
                          QJSValue(onConfirm).call();
                      if (confirmed && notify && toasts)
                          toasts->showInfo(success);
                      if (onResult.isCallable())
                          QJSValue(onResult).call(
                              {answered ? QJSValue(confirmed) : QJSValue(QJSValue::NullValue)});
                      Q_UNUSED(engine);
                  });
}

} // namespace vesk
