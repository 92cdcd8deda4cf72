#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantMap>

namespace vesk {

// The one confirmation every destructive action asks through. Its texts default to those of
// deleting an AI conversation, so callers pass only what differs; it opens at most once per
// dialog identifier, runs the caller's action after a confirmation and can report success in
// an info toast.
class AppDeleteConfirmation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static AppDeleteConfirmation *create(QQmlEngine *, QJSEngine *)
    {
        return new AppDeleteConfirmation();
    }

    // args: subjectName, title, message, confirmLabel, successMessage, notifySuccess, dialogId.
    // onResult gets true (confirmed), false (cancelled) or null (closed another way, or a
    // dialog under the same identifier was already open).
    Q_INVOKABLE void show(QQuickItem *context, const QVariantMap &args = {},
                          const QJSValue &onConfirm = QJSValue(),
                          const QJSValue &onResult = QJSValue());

    // The texts and flags the dialog is opened with, defaults filled in.
    Q_INVOKABLE QVariantMap resolve(const QVariantMap &args) const;
    // "Delete conversation «name»", or the plain title for no name or a new, untitled chat.
    static QString defaultTitle(const QString &subjectName);

private:
    QQmlComponent *component_ = nullptr;
};

} // namespace vesk
