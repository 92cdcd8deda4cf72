#pragma once

#include <QMap>
#include <QObject>
#include <QString>

namespace vesk {

// Which workspaces' mail plans are known to be inactive, for the life of the process: the
// mail page, the sidebar and the mailbox read it before they fall back on the cached flags.
class MailPlanStatusNotifier : public QObject
{
    Q_OBJECT

public:
    explicit MailPlanStatusNotifier(QObject *parent = nullptr) : QObject(parent) {}

    const QMap<QString, bool> &state() const { return state_; }
    // Publishes a copy of the map with the entry set; nothing when it already has that value.
    void setInactive(const QString &workspaceId, bool inactive);

Q_SIGNALS:
    void stateChanged();

private:
    QMap<QString, bool> state_;
};

} // namespace vesk
