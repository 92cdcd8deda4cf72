#include "portal_motion_setting.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace vesk {

namespace {

const QString kInterfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString kAnimationsKey = QStringLiteral("enable-animations");

// The portal wraps the value in one or two variants depending on its version.
QVariant unwrapped(QVariant value)
{
    for (int i = 0; i < 3 && value.canConvert<QDBusVariant>() &&
                    value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++i)
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

PortalMotionSetting::PortalMotionSetting(QDBusConnection connection, const QString &service,
                                         QObject *parent)
    : PlatformMotionSetting(parent), connection_(std::move(connection))
{
    if (!connection_.isConnected())
        return;
    connection_.connect(service, QString::fromLatin1(kPortalPath),
                        QString::fromLatin1(kSettingsInterface), QStringLiteral("SettingChanged"),
                        this, SLOT(onSettingChanged(QDBusMessage)));
    // Asked without waiting: a portal that is slow to start must not hold the window back.
    QDBusMessage read = QDBusMessage::createMethodCall(service, QString::fromLatin1(kPortalPath),
                                                       QString::fromLatin1(kSettingsInterface),
                                                       QStringLiteral("Read"));
    read << kInterfaceNamespace << kAnimationsKey;
    auto *watcher = new QDBusPendingCallWatcher(connection_.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        // A change that arrived first is newer than this answer.
        if (!reply.isError() && !enabled_.has_value())
            apply(reply.value().variant());
    });
}

void PortalMotionSetting::onSettingChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() == 3 && arguments.at(0).toString() == kInterfaceNamespace &&
        arguments.at(1).toString() == kAnimationsKey)
        apply(arguments.at(2));
}

void PortalMotionSetting::apply(const QVariant &value)
{
    const QVariant plain = unwrapped(value);
    if (plain.metaType() != QMetaType::fromType<bool>())
        return;
    const bool enabled = plain.toBool();
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Q_EMIT changed();
}

} // namespace vesk
