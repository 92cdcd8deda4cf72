#include "ai_message_texts.h"

namespace vesk {

void AiMessageTexts::setContent(const QString &content)
{
    if (content.constData() == content_.constData() && content.size() == content_.size())
        return;
    if (content == content_)
        return;
    const bool had = hasContent();
    content_ = content;
    emit contentChanged();
    if (had != hasContent())
        emit hasContentChanged();
}

void AiMessageTexts::setThought(const QString &thought)
{
    if (thought == thought_)
        return;
    thought_ = thought;
    emit thoughtChanged();
}

} // namespace vesk
