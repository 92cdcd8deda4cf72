/*
 * Keeps one letter draft and runs the two slow jobs on it, sending and drafting by AI. Each change
 * copies the state, edits the copy and hands it to publish, which swaps it in and signals. The two
 * jobs exclude each other when they start, but edits stay possible while the AI drafts. After each
 * wait a job checks that the notifier still exists and that its epoch is current before it touches
 * the state, and then starts from the state as it is now.
 */
#include "letter_composer_notifier.h"

#include "mail_failure_text.h"

#include "mail/data/letter_html.h"
#include "mail/data/mail_exception.h"
#include "mail/data/mail_repository.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

namespace vesk {

namespace {

bool holds(const QList<LetterPerson> &people, const QString &id)
{
    return std::any_of(people.cbegin(), people.cend(),
                       [&id](const LetterPerson &person) { return person.id == id; });
}

QStringList idsOf(const QList<LetterPerson> &people)
{
    QStringList ids;
    for (const LetterPerson &person : people)
        ids.append(person.id);
    return ids;
}

} // namespace

LetterComposerNotifier::LetterComposerNotifier(LetterComposerKey key, MailServices services,
                                               QObject *parent)
    : QObject(parent), key_(std::move(key)), services_(std::move(services))
{}

LetterComposerNotifier::~LetterComposerNotifier()
{
    disposed_ = true;
}

void LetterComposerNotifier::publish(LetterComposerState state)
{
    // An equal state gives no signal, so callers may publish without first checking whether
    // anything changed.
    if (state == state_)
        return;
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

// Moving the epoch makes a job in flight fail isLive and drop its result. The fresh state also
// clears the busy flags, because the dropped job will not come back to clear them.
void LetterComposerNotifier::rebuild()
{
    ++revision_;
    ++epoch_;
    publish(LetterComposerState{});
}

void LetterComposerNotifier::updateFields(const LetterComposerFields &fields)
{
    if (disposed_ || state_.isSending)
        return;
    ++revision_;
    LetterComposerState next = state_;
    if (fields.subject)
        next.subject = *fields.subject;
    if (fields.bodyHtml)
        next.bodyHtml = *fields.bodyHtml;
    if (fields.forwardNote)
        next.forwardNote = *fields.forwardNote;
    if (fields.label)
        next.label = *fields.label;
    if (fields.needsParaf)
        next.needsParaf = *fields.needsParaf;
    // An edit takes away the last error, which may have been about the text just changed.
    next.errorKey.reset();
    publish(std::move(next));
}

void LetterComposerNotifier::addFiles(const QList<LetterDraftAttachment> &files)
{
    if (disposed_ || state_.isSending)
        return;
    LetterComposerState next = state_;
    qsizetype accepted = 0;
    // Good files are kept even when others are refused: of three files with one over the limit,
    // two are appended, accepted is 2, and 2 < 3 sets the error.
    for (const LetterDraftAttachment &file : files) {
        if (!isAcceptableAttachment(file))
            continue;
        next.attachments.append(file);
        ++accepted;
    }
    if (accepted < files.size())
        next.errorKey = QStringLiteral("mail.file_too_large");
    else
        next.errorKey.reset();
    publish(std::move(next));
}

void LetterComposerNotifier::removeAttachment(int index)
{
    if (disposed_ || state_.isSending || index < 0 || index >= state_.attachments.size())
        return;
    LetterComposerState next = state_;
    next.attachments.removeAt(index);
    publish(std::move(next));
}

void LetterComposerNotifier::reset()
{
    if (disposed_ || state_.isSending)
        return;
    ++revision_;
    publish(LetterComposerState{});
}

void LetterComposerNotifier::addMember(const LetterPerson &person, bool asMention)
{
    if (disposed_ || state_.isSending)
        return;
    LetterComposerState next = state_;
    QList<LetterPerson> &people = asMention ? next.mentionedUsers : next.recipients;
    // Returns before the revision moves, so adding someone twice does not count as an edit. Only
    // the chosen list is searched: one person can be both a recipient and a mentioned user.
    if (holds(people, person.id))
        return;
    ++revision_;
    people.append(person);
    publish(std::move(next));
}

void LetterComposerNotifier::removeMember(const QString &personId, bool fromMentions)
{
    if (disposed_ || state_.isSending)
        return;
    ++revision_;
    LetterComposerState next = state_;
    QList<LetterPerson> &people = fromMentions ? next.mentionedUsers : next.recipients;
    people.removeIf([&personId](const LetterPerson &person) { return person.id == personId; });
    publish(std::move(next));
}

void LetterComposerNotifier::applyPendingAiHtml()
{
    if (disposed_ || state_.isSending || !state_.pendingAiHtml)
        return;
    // Taking over the AI text is an edit of the body like typing, so the revision moves.
    ++revision_;
    LetterComposerState next = state_;
    next.bodyHtml = *next.pendingAiHtml;
    next.pendingAiHtml.reset();
    publish(std::move(next));
}

QCoro::Task<std::optional<QString>> LetterComposerNotifier::send()
{
    if (disposed_ || state_.isSending || state_.isAiGenerating)
        co_return std::nullopt;

    // The request is filled completely before the first wait, so what is validated here is what
    // gets sent. The ids are plain copies, detached from the people in the state.
    LetterSendRequest request;
    request.mode = key_.mode;
    request.subject = state_.subject;
    request.body = sanitizeLetterHtml(state_.bodyHtml);
    request.note = state_.forwardNote;
    request.label = state_.label;
    request.parentId = key_.letterId;
    request.recipientIds = idsOf(state_.recipients);
    request.mentionedUserIds = idsOf(state_.mentionedUsers);
    request.attachments = state_.attachments;
    request.needsParaf = state_.needsParaf;
    // The check looks at the text of the cleaned body, so markup without any text counts as an
    // empty body. A refusal publishes only the error and leaves the draft as it was.
    if (const std::optional<QString> invalid =
            request.validate(!letterHtmlToText(request.body).isEmpty())) {
        LetterComposerState next = state_;
        next.errorKey = *invalid;
        publish(std::move(next));
        co_return std::nullopt;
    }

    QPointer<LetterComposerNotifier> self(this);
    const int epoch = epoch_;
    LetterComposerState sending = state_;
    sending.isSending = true;
    sending.isCheckingRecipients = true;
    sending.sentBytes = 0;
    sending.totalBytes = 0;
    sending.uploadProgress = 0.0;
    sending.errorKey.reset();
    publish(std::move(sending));

    // A shared copy and a local id keep the calls below independent of this object, which may be
    // deleted while they wait.
    const std::shared_ptr<MailRepository> repository = services_.repository;
    const QString workspaceId = key_.businessId;
    std::exception_ptr failure;
    std::optional<QString> letterId;
    try {
        const QList<LetterPerson> members = co_await repository->fetchMembers(workspaceId, true);
        if (!self || !isLive(epoch))
            co_return std::nullopt;
        QSet<QString> memberIds;
        for (const LetterPerson &person : members)
            memberIds.insert(person.id);
        // Recipients and mentions are checked together. The throw lands in the catch below, so a
        // missing person ends the send the same way as a failed request, before anything is
        // uploaded.
        for (const QString &id : request.recipientIds + request.mentionedUserIds)
            if (!memberIds.contains(id))
                throw MailException(QStringLiteral("mail.member_changed"));

        LetterComposerState uploading = state_;
        uploading.isCheckingRecipients = false;
        publish(std::move(uploading));
        // The transport may call this after the notifier is gone or the draft has started over, so
        // it holds a guarded pointer and the epoch rather than a bare this.
        const auto progress = [self, epoch](qint64 sent, qint64 total) {
            if (!self || !self->isLive(epoch) || !self->state_.isSending)
                return;
            // The transport ends an upload with a report of (0, 0): once the size was known
            // that report says nothing new.
            if (total < 1 && self->state_.totalBytes > 0)
                return;
            LetterComposerState next = self->state_;
            next.sentBytes = sent;
            next.totalBytes = total >= 1 ? total : 0;
            // 512 of 2048 bytes gives 0.25. An unknown size gives 0 instead of a division by zero,
            // and the clamp keeps the fraction within 0 and 1.
            next.uploadProgress =
                total >= 1 ? std::clamp(double(sent) / double(total), 0.0, 1.0) : 0.0;
            self->publish(std::move(next));
        };
        letterId = co_await repository->send(workspaceId, std::move(request), {}, progress);
    } catch (...) {
        failure = std::current_exception();
    }
    // A send overtaken by a workspace change returns no id even if the letter went out, and leaves
    // the new draft alone.
    if (!self || !isLive(epoch))
        co_return std::nullopt;
    if (failure) {
        LetterComposerState next = state_;
        next.errorKey = mailFailureText(failure);
        next.isSending = false;
        next.isCheckingRecipients = false;
        publish(std::move(next));
        co_return std::nullopt;
    }
    // Success empties the draft, which also clears the sending flags, and the moved revision marks
    // that the text is no longer the same.
    ++revision_;
    publish(LetterComposerState{});
    co_return letterId;
}

QCoro::Task<> LetterComposerNotifier::generateWithAi()
{
    if (disposed_ || state_.isAiGenerating || state_.isSending)
        co_return;
    const QString text = letterHtmlToText(state_.bodyHtml);
    if (state_.subject.trimmed().isEmpty()) {
        LetterComposerState next = state_;
        next.errorKey = QStringLiteral("mail.ai_input_required");
        publish(std::move(next));
        co_return;
    }

    QPointer<LetterComposerNotifier> self(this);
    // Remembered to compare after the wait: the revision tells whether the user edited meanwhile,
    // the epoch whether the draft still belongs to the same workspace.
    const int revision = revision_;
    const int epoch = epoch_;
    LetterComposerState generating = state_;
    generating.isAiGenerating = true;
    generating.errorKey.reset();
    generating.pendingAiHtml.reset();
    publish(std::move(generating));

    const std::shared_ptr<MailRepository> repository = services_.repository;
    std::exception_ptr failure;
    QString html;
    try {
        html = co_await repository->aiAssist(key_.businessId, QString(), QStringLiteral("generate"),
                                             state_.subject, text);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !isLive(epoch))
        co_return;
    // Taken from the current state, not from the copy made before the wait, so that edits typed
    // while the AI worked are kept.
    LetterComposerState next = state_;
    next.isAiGenerating = false;
    if (failure) {
        next.errorKey = mailFailureText(failure);
    } else {
        next.pendingAiHtml = sanitizeLetterHtml(html);
        // The answer is kept either way and waits in pendingAiHtml. If drafting began at revision
        // 4 and one edit made it 5, the user is told before the newer text is replaced.
        if (revision != revision_)
            next.errorKey = QStringLiteral("mail.ai_draft_changed");
        else
            next.errorKey.reset();
    }
    publish(std::move(next));
}

void LetterComposerNotifier::workspaceChanged()
{
    if (disposed_)
        return;
    rebuild();
}

void LetterComposerNotifier::dispose()
{
    disposed_ = true;
}

} // namespace vesk
