#pragma once

#include "mail/data/letter_person.h"
#include "mail/data/letter_send_request.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// Which composer a draft belongs to: one per workspace, mode and letter (none when creating).
struct LetterComposerKey
{
    QString businessId{};
    LetterComposeModeModel mode = LetterComposeModeModel::create;
    std::optional<QString> letterId{};

    // "letter_composer_<businessId>_<mode>_<letterId or null>", the id of its dialog.
    QString dialogId() const;
    friend bool operator==(const LetterComposerKey &, const LetterComposerKey &) = default;
};

// A file the composer may keep: at most the size limit, with a path or bytes to send.
bool isAcceptableAttachment(const LetterDraftAttachment &file);

// The draft of one composer with its sending and drafting flags.
struct LetterComposerState
{
    QString subject{};
    // The body as cleaned HTML, in step with the editor.
    QString bodyHtml{};
    // The note of a forward.
    QString forwardNote{};
    // The title of one of the preset labels, or empty.
    QString label{};
    QList<LetterPerson> recipients{};
    QList<LetterPerson> mentionedUsers{};
    QList<LetterDraftAttachment> attachments{};
    bool needsParaf = false;
    bool isSending = false;
    bool isAiGenerating = false;
    // Fraction of the request body sent (0..1); none outside a send.
    std::optional<double> uploadProgress{};
    qint64 sentBytes = 0;
    // 0 until the body's size is known.
    qint64 totalBytes = 0;
    bool isCheckingRecipients = false;
    // A translation key, or a failure's own text.
    std::optional<QString> errorKey{};
    // A drafted body waiting to go into the editor.
    std::optional<QString> pendingAiHtml{};

    // Anything typed, chosen or switched on (spaces count): the draft badge, the discard button
    // and the close guard follow it.
    bool hasContent() const;
    friend bool operator==(const LetterComposerState &, const LetterComposerState &) = default;
};

// The fields one edit changes; the others stay.
struct LetterComposerFields
{
    std::optional<QString> subject{};
    std::optional<QString> bodyHtml{};
    std::optional<QString> forwardNote{};
    std::optional<QString> label{};
    std::optional<bool> needsParaf{};
};

} // namespace vesk
