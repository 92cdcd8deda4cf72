/*
 * Names a composer's dialog, decides which files a draft may take and tells whether a draft holds
 * anything.
 */
#include "letter_composer_state.h"

namespace vesk {

QString LetterComposerKey::dialogId() const
{
    return QStringLiteral("letter_composer_") + businessId + QLatin1Char('_') +
           letterComposeModeName(mode) + QLatin1Char('_') +
           letterId.value_or(QStringLiteral("null"));
}

bool isAcceptableAttachment(const LetterDraftAttachment &file)
{
    // A file of exactly the limit passes. Bytes that are present but empty still count as content.
    return file.size <= LetterSendRequest::kMaxAttachmentBytes &&
           (file.path.has_value() || file.bytes.has_value());
}

bool LetterComposerState::hasContent() const
{
    return !subject.isEmpty() || !bodyHtml.isEmpty() || !forwardNote.isEmpty() ||
           !label.isEmpty() || !recipients.isEmpty() || !mentionedUsers.isEmpty() ||
           !attachments.isEmpty() || needsParaf;
}

} // namespace vesk
