#include "ai_message_texts.h"

#include "core/locale/long_text.h"

namespace vesk {

void AiMessageTexts::setContent(const QString &content)
{
    if (content.constData() == content_.constData() && content.size() == content_.size())
        return;
    if (content == content_)
        return;
    const bool had = hasContent();
    const bool measuredSame =
        content_.size() >= kShownTextChars && content.size() >= kShownTextChars &&
        QStringView(content_).left(kShownTextChars) == QStringView(content).left(kShownTextChars);
    content_ = content;
    emit contentChanged();
    if (had != hasContent())
        emit hasContentChanged();
    if (!measuredSame)
        emit measuredContentChanged();
}

QString AiMessageTexts::measuredContent() const
{
    return content_.left(kShownTextChars);
}

void AiMessageTexts::setThought(const QString &thought)
{
    if (thought == thought_)
        return;
    thought_ = thought;
    emit thoughtChanged();
}

} // namespace vesk
