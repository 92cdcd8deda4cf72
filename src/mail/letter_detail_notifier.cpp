/*
 * Loads one letter with its thread and runs the actions and replies on it. A stored copy is shown
 * first when there is one, then load fetches the letter and refreshes the counters and the mailbox
 * list. Loads, actions and replies each take a new load generation, so an older load that finishes
 * late finds its number outdated and drops its answer. Actions and replies hold isUpdating from
 * the request until the reload after it is done, which keeps a second one from starting.
 */
#include "letter_detail_notifier.h"

#include "mail_counts_provider.h"
#include "mail_failure_text.h"

#include "mail/data/letter_html.h"
#include "mail/data/mail_repository.h"

#include <QPointer>
#include <QTimer>

namespace vesk {

LetterDetailNotifier::LetterDetailNotifier(QString workspaceId, QString letterId,
                                           MailServices services,
                                           std::function<QCoro::Task<>()> reloadMailbox,
                                           QObject *parent)
    : QObject(parent), workspaceId_(std::move(workspaceId)), letterId_(std::move(letterId)),
      services_(std::move(services)), reloadMailbox_(std::move(reloadMailbox))
{
    if (std::optional<LetterDetail> stored =
            services_.repository->cachedLetterDetail(workspaceId_, letterId_)) {
        state_.letter = std::move(stored);
    } else {
        state_.isLoading = true;
        showStoredLetter();
    }
    // Waits for the event loop, so the creator can connect to stateChanged before the load
    // publishes. With this as context, the call is dropped if the object is deleted first.
    QTimer::singleShot(0, this, [this] {
        if (!disposed_)
            load();
    });
}

QCoro::Task<> LetterDetailNotifier::showStoredLetter()
{
    QPointer<LetterDetailNotifier> self(this);
    std::shared_ptr<MailRepository> repository = services_.repository;
    try {
        auto reading = repository->loadStoredLetterDetails(workspaceId_, QStringList{letterId_});
        co_await std::move(reading);
    } catch (...) {
        co_return;
    }
    // The network may have answered while the disk was read; a letter already shown must not be
    // replaced by the stored copy.
    if (!self || disposed_ || state_.letter)
        co_return;
    std::optional<LetterDetail> stored = repository->cachedLetterDetail(workspaceId_, letterId_);
    if (!stored)
        co_return;
    LetterDetailState next = state_;
    next.letter = std::move(stored);
    // A load under way now refreshes a letter that is shown; one not started yet says so
    // itself when it starts.
    if (next.isLoading) {
        next.isLoading = false;
        // The generation is 0 until the first load starts. At 1 or more a load is under way, and
        // the flag turns from loading into refreshing.
        next.isRefreshing = loadGeneration_ > 0;
    }
    publish(next);
}

LetterDetailNotifier::~LetterDetailNotifier()
{
    dispose();
}

void LetterDetailNotifier::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    // Makes the answer of a load in flight outdated.
    ++loadGeneration_;
}

void LetterDetailNotifier::publish(LetterDetailState state)
{
    if (state == state_)
        return;
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

QCoro::Task<> LetterDetailNotifier::load(bool force, bool preferCache)
{
    if (disposed_)
        co_return;
    QPointer<LetterDetailNotifier> self(this);
    services_.repository->setPreferCache(preferCache);
    // Force passes the busy flags, which the reload after an action or reply needs because
    // isUpdating is still set then. It does not pass suppressReload_: fetching the letter would
    // mark it read again right after the user marked it unread.
    if (suppressReload_ || (!force && (state_.isUpdating || state_.isRefreshing)))
        co_return;
    const int generation = ++loadGeneration_;
    LetterDetailState next = state_;
    next.error.reset();
    // The first fetch shows as loading, a later one as refreshing with the old letter still in
    // place.
    next.isLoading = !state_.letter.has_value();
    next.isRefreshing = state_.letter.has_value();
    publish(next);

    std::shared_ptr<MailRepository> repository = services_.repository;
    std::optional<LetterDetail> detail;
    std::exception_ptr failure;
    try {
        LetterDetail loaded = co_await repository->getLetter(workspaceId_, letterId_);
        detail = std::move(loaded);
    } catch (...) {
        failure = std::current_exception();
    }
    // A newer load, action or reply has taken over and sets the flags itself, so this one leaves
    // the state alone.
    if (!self || disposed_ || generation != loadGeneration_)
        co_return;

    next = state_;
    next.isLoading = false;
    next.isRefreshing = false;
    if (failure) {
        next.error = mailFailureText(failure);
        publish(next);
        co_return;
    }
    next.letter = std::move(detail);
    next.error.reset();
    publish(next);
    // Opening the letter marked it read on the server: the list and the counters follow.
    services_.counts->invalidate(workspaceId_);
    if (reloadMailbox_)
        co_await reloadMailbox_();
}

QCoro::Task<bool> LetterDetailNotifier::performAction(LetterRecord record, QString action,
                                                      QString note, QString label)
{
    if (disposed_ || state_.isUpdating)
        co_return false;
    const bool labelling = action == QLatin1String("label");
    // Labelling needs the right to label; the other actions need the user's own recipient entry,
    // whose id is read without a further check below.
    if (labelling ? !record.canLabel : !record.myRecipient.has_value())
        co_return false;
    QPointer<LetterDetailNotifier> self(this);
    // Drops a load already in flight, whose answer could show the letter as it was before the
    // action.
    ++loadGeneration_;
    const bool unread = action == QLatin1String("unread");
    if (unread)
        suppressReload_ = true;
    LetterDetailState next = state_;
    next.error.reset();
    next.isLoading = false;
    next.isUpdating = true;
    next.isRefreshing = false;
    publish(next);

    std::shared_ptr<MailRepository> repository = services_.repository;
    const QString workspaceId = workspaceId_;
    std::exception_ptr failure;
    try {
        if (labelling)
            co_await repository->setLabel(workspaceId, record.id, label);
        else
            co_await repository->recipientAction(workspaceId, record.myRecipient->id, action, note);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || disposed_) {
        // The action went out (or failed) after the view went away; nothing is shown.
        co_return !failure;
    }
    if (failure) {
        // The letter did not become unread, so loading it is allowed again.
        suppressReload_ = false;
        next = state_;
        next.error = mailFailureText(failure);
        next.isLoading = next.isUpdating = next.isRefreshing = false;
        publish(next);
        co_return false;
    }

    // After marking unread only the mailbox list is reloaded, since fetching the letter would undo
    // the mark. Other actions reload the letter, and a successful load brings the list along.
    if (!unread) {
        co_await load(true);
    } else if (reloadMailbox_) {
        co_await reloadMailbox_();
    }
    if (!self || disposed_)
        co_return true;
    // Copies the state as the reload left it, so a reload error stays visible while the busy flags
    // are cleared.
    next = state_;
    next.isLoading = next.isUpdating = next.isRefreshing = false;
    publish(next);
    co_return true;
}

QCoro::Task<> LetterDetailNotifier::onThreadUpdate()
{
    // Cleared before the busy check, so that even an update skipped here lets later loads through.
    suppressReload_ = false;
    if (disposed_ || state_.isLoading || state_.isRefreshing || state_.isUpdating)
        co_return;
    co_await load();
}

QCoro::Task<bool> LetterDetailNotifier::sendReply(LetterSendRequest request)
{
    if (disposed_ || state_.isUpdating || request.mode != LetterComposeModeModel::reply)
        co_return false;
    if (!state_.letter || !request.parentId)
        co_return false;
    // A reference into the state, used only until the next publish, which replaces the letter it
    // points to. The parent must be the shown letter or an entry of its thread.
    const LetterDetail &detail = *state_.letter;
    bool parentKnown = detail.letter.id == *request.parentId;
    for (const LetterRecord &entry : detail.thread)
        parentKnown = parentKnown || entry.id == *request.parentId;
    if (!parentKnown)
        co_return false;

    LetterDetailState next = state_;
    next.isLoading = false;
    next.isRefreshing = false;
    if (const std::optional<QString> invalid =
            request.validate(!letterHtmlToText(request.body).isEmpty())) {
        next.error = *invalid;
        next.isUpdating = false;
        publish(next);
        co_return false;
    }
    QPointer<LetterDetailNotifier> self(this);
    const int generation = ++loadGeneration_;
    next.error.reset();
    next.isUpdating = true;
    publish(next);

    std::shared_ptr<MailRepository> repository = services_.repository;
    const QString workspaceId = workspaceId_;
    std::exception_ptr failure;
    try {
        co_await repository->send(workspaceId, std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    // Besides deletion, a newer generation also ends this: the state then belongs to the later
    // operation.
    if (!self || disposed_ || generation != loadGeneration_)
        co_return false;
    if (failure) {
        next = state_;
        next.error = mailFailureText(failure);
        next.isLoading = next.isUpdating = next.isRefreshing = false;
        publish(next);
        co_return false;
    }
    // A failed reload keeps its own error: the reply itself went out.
    co_await load(true);
    if (!self || disposed_)
        co_return false;
    next = state_;
    next.isLoading = next.isUpdating = next.isRefreshing = false;
    publish(next);
    co_return true;
}

} // namespace vesk
