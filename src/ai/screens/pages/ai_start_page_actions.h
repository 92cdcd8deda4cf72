#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

namespace vesk {

class AiChatViewModel;
class ProjectAiChatViewModel;

// The start page's hand-over of a first prompt: the start page's text, model list, selected
// model and staged attachments become a new draft of the open conversation, whose prompt is
// sent without waiting, and the start page's prompt is emptied. The page navigates itself.
class AiStartPageActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vesk::AiChatViewModel *chat READ chat WRITE setChat NOTIFY chatChanged)
    Q_PROPERTY(
        vesk::ProjectAiChatViewModel *history READ history WRITE setHistory NOTIFY historyChanged)

public:
    using QObject::QObject;

    AiChatViewModel *chat() const { return chat_; }
    void setChat(AiChatViewModel *chat);
    ProjectAiChatViewModel *history() const { return history_; }
    void setHistory(ProjectAiChatViewModel *history);

    // False (and nothing happens) for a blank prompt without attachments. An empty project id
    // is the workspace-wide space.
    Q_INVOKABLE bool submitPrompt(const QString &projectId = QString(),
                                  const QString &projectName = QString(),
                                  const QString &projectColor = QString(),
                                  const QString &projectIcon = QString());

Q_SIGNALS:
    void chatChanged();
    void historyChanged();

private:
    QPointer<AiChatViewModel> chat_;
    QPointer<ProjectAiChatViewModel> history_;
};

} // namespace vesk
