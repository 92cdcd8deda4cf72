#pragma once

#include "shell_chrome.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vesk {

// One refresh pill: the round refresh button of the title bar and of the page headers, which
// widens into an "offline" pill while the backend cannot be reached. A tap re-checks the
// connection when the pill showed offline, then runs the refresh; the icon turns while anything
// refreshes or checks, and a tap meanwhile does nothing.
class RefreshPillState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vesk::ShellChrome *chrome READ chrome WRITE setChrome NOTIFY changed)
    // The page header's pill: absent while online.
    Q_PROPERTY(bool onlyWhenOffline READ onlyWhenOffline WRITE setOnlyWhenOffline NOTIFY changed)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY changed)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool clickable READ clickable NOTIFY changed)
    Q_PROPERTY(bool highlighted READ highlighted NOTIFY changed)
    Q_PROPERTY(bool absent READ absent NOTIFY changed)
    Q_PROPERTY(QString labelKey READ labelKey NOTIFY changed)
    Q_PROPERTY(QString tooltipKey READ tooltipKey NOTIFY changed)
    Q_PROPERTY(QString shortcut READ shortcut NOTIFY changed)
    Q_PROPERTY(double pillWidth READ pillWidth NOTIFY changed)

public:
    static constexpr double kOnlineWidth = 28;
    static constexpr double kOfflineWidth = 196;

    explicit RefreshPillState(QObject *parent = nullptr);

    ShellChrome *chrome() const { return chrome_; }
    void setChrome(ShellChrome *chrome);
    bool onlyWhenOffline() const { return onlyWhenOffline_; }
    void setOnlyWhenOffline(bool only);
    bool hovered() const { return hovered_; }
    // The pointer's enter counts only while the pill can be clicked; its exit always.
    void setHovered(bool hovered);

    bool offline() const;
    bool checking() const;
    bool refreshing() const { return refreshing_; }
    bool busy() const;
    bool clickable() const { return !busy(); }
    bool highlighted() const { return hovered_ && clickable(); }
    bool absent() const { return onlyWhenOffline_ && !offline(); }
    // The offline label; empty online.
    QString labelKey() const;
    QString tooltipKey() const;
    // The refresh shortcut's hint, online and clickable only.
    QString shortcut() const;
    double pillWidth() const { return offline() ? kOfflineWidth : kOnlineWidth; }

    Q_INVOKABLE void tap();
    // The tap's work: refused while busy; otherwise re-checks when offline was shown, then
    // refreshes. Ends with the pill clickable again, whatever the refresh did.
    QCoro::Task<> refresh();

Q_SIGNALS:
    void changed();

private:
    void setRefreshing(bool refreshing);

    QPointer<ShellChrome> chrome_;
    bool onlyWhenOffline_ = false;
    bool hovered_ = false;
    bool refreshing_ = false;
};

} // namespace vesk
