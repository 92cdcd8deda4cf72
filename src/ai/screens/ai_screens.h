#pragma once

#include "ai_chat_view_model.h"
#include "project_ai_chat_view_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace vesk {

// The window's way into the AI view models for its pages: the open conversation and the
// conversation history, each made on the first ask, so a window that never shows the AI starts
// neither; and what the pages show of the window around them: the signed-in user (a map with
// "id", "name", "handle" and "avatar"), the product's web address for copied links, whether the
// device is offline, the calendar of dates, the current workspace, whether the shell loads or a
// full refresh runs, and the full refresh itself (pull to refresh).
class AiScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window's start")
    Q_PROPERTY(QVariantMap user READ user NOTIFY contextChanged)
    Q_PROPERTY(QString webAddress READ webAddress NOTIFY contextChanged)
    Q_PROPERTY(bool offline READ offline NOTIFY contextChanged)
    Q_PROPERTY(int calendar READ calendar NOTIFY contextChanged)
    Q_PROPERTY(QString workspaceId READ workspaceId NOTIFY contextChanged)
    Q_PROPERTY(bool shellLoading READ shellLoading NOTIFY contextChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY contextChanged)

public:
    struct Services
    {
        std::function<AiChatViewModel &()> chat{};
        std::function<ProjectAiChatViewModel &()> history{};
    };

    explicit AiScreens(Services services, QObject *parent = nullptr);

    Q_INVOKABLE vesk::AiChatViewModel *chat() const;
    Q_INVOKABLE vesk::ProjectAiChatViewModel *history() const;

    QVariantMap user() const { return user_; }
    void setUser(const QVariantMap &user);
    QString webAddress() const { return webAddress_; }
    void setWebAddress(const QString &address);
    bool offline() const { return offline_; }
    void setOffline(bool offline);
    int calendar() const { return calendar_; }
    void setCalendar(int calendar);
    QString workspaceId() const { return workspaceId_; }
    void setWorkspaceId(const QString &id);
    bool shellLoading() const { return shellLoading_; }
    void setShellLoading(bool loading);
    bool refreshing() const { return refreshing_; }
    void setRefreshing(bool refreshing);
    // The app-wide refresh: true when it ran and the app is online at its end.
    void setRefreshAll(std::function<QCoro::Task<bool>()> refresh)
    {
        refresh_ = std::move(refresh);
    }

    // Runs the app-wide refresh; a refresh that was refused, offline or failed is reported
    // through refreshFailed.
    QCoro::Task<bool> refreshAllAppData();
    Q_INVOKABLE void refreshAll();

Q_SIGNALS:
    void contextChanged();
    void refreshFailed();

private:
    Services services_;
    QVariantMap user_;
    QString webAddress_;
    bool offline_ = false;
    int calendar_ = 0;
    QString workspaceId_;
    bool shellLoading_ = false;
    bool refreshing_ = false;
    std::function<QCoro::Task<bool>()> refresh_;
};

} // namespace vesk
