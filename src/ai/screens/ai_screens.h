#pragma once

#include "ai_chat_view_model.h"
#include "project_ai_chat_view_model.h"

#include <QObject>
#include <QQmlEngine>

#include <functional>

namespace vesk {

// The window's way into the AI view models for its pages: the open conversation and the
// conversation history, each made on the first ask, so a window that never shows the AI starts
// neither.
class AiScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window's start")

public:
    struct Services
    {
        std::function<AiChatViewModel &()> chat{};
        std::function<ProjectAiChatViewModel &()> history{};
    };

    explicit AiScreens(Services services, QObject *parent = nullptr);

    Q_INVOKABLE vesk::AiChatViewModel *chat() const;
    Q_INVOKABLE vesk::ProjectAiChatViewModel *history() const;

private:
    Services services_;
};

} // namespace vesk
