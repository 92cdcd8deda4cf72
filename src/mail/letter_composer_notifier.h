#pragma once

#include "letter_composer_state.h"
#include "mailbox_notifier.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace vesk {

// The draft of one composer (workspace, mode, letter). It outlives the composer's dialog, so
// that a closed composer opens again with its draft. Every edit is ignored while a send runs,
// so the letter being sent cannot change under the request.
//
// The revision counts the user's edits of the draft (fields and people; not attachments): an
// AI draft that comes back after the revision moved tells the user so. The epoch moves each
// time the draft starts over for a new workspace; a send or AI draft that started in an older
// epoch, or whose notifier was disposed, drops its result.
class LetterComposerNotifier : public QObject
{
    Q_OBJECT

public:
    LetterComposerNotifier(LetterComposerKey key, MailServices services, QObject *parent = nullptr);
    ~LetterComposerNotifier() override;

    const LetterComposerKey &key() const { return key_; }
    const LetterComposerState &state() const { return state_; }
    int revision() const { return revision_; }
    int epoch() const { return epoch_; }
    bool isDisposed() const { return disposed_; }

    void updateFields(const LetterComposerFields &fields);
    // Keeps the acceptable files (isAcceptableAttachment), after those already there; when
    // any was left out the error says "mail.file_too_large", else it is cleared.
    void addFiles(const QList<LetterDraftAttachment> &files);
    void removeAttachment(int index);
    // Empties the draft.
    void reset();
    // Appends a recipient, or a mentioned user, unless one with that id is there.
    void addMember(const LetterPerson &person, bool asMention);
    void removeMember(const QString &personId, bool fromMentions = false);
    // Puts the pending AI draft in as the body.
    void applyPendingAiHtml();

    // Checks the letter, checks its people against a fresh member list ("mail.member_changed"
    // when one is gone) and sends it with the upload's progress. The new letter's id, after
    // which the draft is empty; none on failure (the error is in the state, the draft stays).
    QCoro::Task<std::optional<QString>> send();
    // Asks the writing assistant for a body from the subject (and the body's text so far);
    // the answer lands in pendingAiHtml.
    QCoro::Task<> generateWithAi();

    // The shell's current workspace changed: the draft starts over and work in flight is
    // dropped.
    void workspaceChanged();
    void dispose();

Q_SIGNALS:
    void stateChanged();

private:
    void publish(LetterComposerState state);
    void rebuild();
    bool isLive(int epoch) const { return !disposed_ && epoch == epoch_; }

    LetterComposerKey key_;
    MailServices services_;
    LetterComposerState state_;
    int revision_ = 0;
    int epoch_ = 0;
    bool disposed_ = false;
};

} // namespace vesk
