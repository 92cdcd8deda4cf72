#include "ai_screens.h"

#include "ai_chat_view_model.h"
#include "project_ai_chat_view_model.h"

#include <QPointer>

namespace vesk {

AiScreens::AiScreens(Services services, QObject *parent)
    : QObject(parent), services_(std::move(services))
{}

AiChatViewModel *AiScreens::chat() const
{
    if (!services_.chat)
        return nullptr;
    AiChatViewModel *viewModel = &services_.chat();
    QQmlEngine::setObjectOwnership(viewModel, QQmlEngine::CppOwnership);
    return viewModel;
}

ProjectAiChatViewModel *AiScreens::history() const
{
    if (!services_.history)
        return nullptr;
    ProjectAiChatViewModel *viewModel = &services_.history();
    QQmlEngine::setObjectOwnership(viewModel, QQmlEngine::CppOwnership);
    return viewModel;
}

void AiScreens::setUser(const QVariantMap &user)
{
    if (user_ == user)
        return;
    user_ = user;
    Q_EMIT contextChanged();
}

void AiScreens::setWebAddress(const QString &address)
{
    if (webAddress_ == address)
        return;
    webAddress_ = address;
    Q_EMIT contextChanged();
}

void AiScreens::setOffline(bool offline)
{
    if (offline_ == offline)
        return;
    offline_ = offline;
    Q_EMIT contextChanged();
}

void AiScreens::setCalendar(int calendar)
{
    if (calendar_ == calendar)
        return;
    calendar_ = calendar;
    Q_EMIT contextChanged();
}

void AiScreens::setWorkspaceId(const QString &id)
{
    if (workspaceId_ == id)
        return;
    workspaceId_ = id;
    Q_EMIT contextChanged();
}

void AiScreens::setShellLoading(bool loading)
{
    if (shellLoading_ == loading)
        return;
    shellLoading_ = loading;
    Q_EMIT contextChanged();
}

void AiScreens::setRefreshing(bool refreshing)
{
    if (refreshing_ == refreshing)
        return;
    refreshing_ = refreshing;
    Q_EMIT contextChanged();
}

QCoro::Task<bool> AiScreens::refreshAllAppData()
{
    if (!refresh_)
        co_return false;
    QPointer<AiScreens> self(this);
    const bool refreshed = co_await refresh_();
    if (self && !refreshed)
        Q_EMIT self->refreshFailed();
    co_return refreshed;
}

void AiScreens::refreshAll()
{
    QCoro::connect(refreshAllAppData(), this, [](bool) {});
}

} // namespace vesk
