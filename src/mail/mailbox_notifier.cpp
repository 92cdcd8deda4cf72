/*
 * Drives one workspace's letter list: it loads the first page with the counters, appends further
 * pages, and reacts to a search text or folder change. Each change builds a full copy of the state
 * and passes it to publish(), which signals only differences. Loads remember the generation they
 * began with and compare it after every wait, so a newer load, search or folder switch makes them
 * give up silently. Stored pages are shown first where there are any.
 */
#include "mailbox_notifier.h"

#include "mail_counts_provider.h"
#include "mail_failure_text.h"

#include "core/app/app_clock.h"
#include "core/logging/app_logger.h"
#include "mail/data/mail_repository.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

namespace vesk {

MailboxNotifier::MailboxNotifier(QString workspaceId, MailServices services, QObject *parent)
    : QObject(parent), workspaceId_(std::move(workspaceId)), services_(std::move(services))
{
    if (!services_.clock)
        services_.clock = AppClock::system();
    // A page available at once becomes the first state, and no load is scheduled in that case.
    if (const std::optional<MailboxState> cached = cachedStateFor(state_.query)) {
        state_ = *cached;
        return;
    }
    // Right after the first state: the stored pages, when there are any, show at once.
    QTimer::singleShot(0, this, [this] {
        if (!disposed_)
            loadMailbox(false, true);
    });
}

MailboxNotifier::~MailboxNotifier()
{
    dispose();
}

void MailboxNotifier::dispose()
{
    // Runs both when the notifier is dropped and from the destructor, so a second call must do
    // nothing.
    if (disposed_)
        return;
    disposed_ = true;
    // Moving the generation makes suspended loads discard their answers.
    ++loadGeneration_;
    searchTimer_.reset();
}

void MailboxNotifier::publish(MailboxState state)
{
    if (state == state_)
        return;
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

QCoro::Task<> MailboxNotifier::loadMailbox(bool showLoading, bool preferCache)
{
    if (disposed_)
        co_return;
    QPointer<MailboxNotifier> self(this);
    // The preference lives in the shared repository and is not restored after the load, so each
    // load sets it for itself.
    services_.repository->setPreferCache(preferCache);
    const int generation = ++loadGeneration_;
    // Must come before value() below, or this load could join an older fetch and show its
    // counters.
    services_.counts->invalidate(workspaceId_);

    MailboxState next = state_;
    // Page 0 means nothing was loaded yet, so even a quiet load shows as loading then; with page 2
    // on screen it shows as refreshing.
    next.isLoading = showLoading || state_.page == 0;
    next.isRefreshing = !showLoading && state_.page > 0;
    // The new generation overtakes a running loadMore(), which then returns without clearing its
    // own flag.
    next.isLoadingMore = false;
    next.error.reset();
    publish(next);

    const QString workspaceId = workspaceId_;
    const MailboxQuery query = state_.query;
    std::shared_ptr<MailRepository> repository = services_.repository;
    // Started before the letters are awaited, so both requests run side by side. The load succeeds
    // only if both do; a failure of the counters also discards the fetched letters.
    auto counting = services_.counts->value(workspaceId);
    std::exception_ptr failure;
    std::optional<LetterListResponse> page;
    std::optional<MailCounts> counts;
    try {
        LetterListResponse letters = co_await repository->fetchFolderLetters(workspaceId, query, 1);
        page = std::move(letters);
        MailCounts fetched = co_await std::move(counting);
        counts = fetched;
    } catch (...) {
        failure = std::current_exception();
    }
    // The pointer is tested first, since the other two conditions read members of an object that
    // may be gone.
    if (!self || disposed_ || generation != loadGeneration_)
        co_return;

    // Starts from the present state, so a failure keeps the letters already shown and only adds
    // the error.
    next = state_;
    next.isLoading = false;
    next.isRefreshing = false;
    if (failure) {
        const QString text = mailFailureText(failure);
        if (services_.logger)
            services_.logger->error(QStringLiteral("Mailbox load failed"), text);
        next.error = text;
    } else {
        // Replaces the whole list, so pages added earlier by loadMore() go and paging continues
        // from this answer.
        next.letters = page->letters;
        next.counts = *counts;
        next.page = int(page->page);
        next.total = page->total;
        next.hasMore = page->hasMore;
    }
    publish(next);
}

QCoro::Task<> MailboxNotifier::loadMore()
{
    if (disposed_ || state_.isLoading || state_.isRefreshing || state_.isLoadingMore ||
        !state_.hasMore)
        co_return;
    QPointer<MailboxNotifier> self(this);
    // Only read, not moved: a reload may overtake this request, but this request never cancels a
    // reload.
    const int generation = loadGeneration_;
    MailboxState next = state_;
    next.isLoadingMore = true;
    next.error.reset();
    publish(next);

    const QString workspaceId = workspaceId_;
    const MailboxQuery query = state_.query;
    const int pageNumber = state_.page + 1;
    std::shared_ptr<MailRepository> repository = services_.repository;
    std::exception_ptr failure;
    std::optional<LetterListResponse> page;
    try {
        LetterListResponse letters =
            co_await repository->fetchFolderLetters(workspaceId, query, pageNumber);
        page = std::move(letters);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || disposed_ || generation != loadGeneration_)
        co_return;

    next = state_;
    next.isLoadingMore = false;
    if (failure) {
        // The page number stays as it was, so the next call asks for the same page again.
        next.error = mailFailureText(failure);
        publish(next);
        co_return;
    }
    // A letter already listed keeps its place and takes the new page's data.
    QList<LetterSummary> merged = state_.letters;
    // Maps each id to its index in the merged list. With a and b listed, a page holding b and c
    // gives a, the new b, then c. Added letters are entered too, so an id repeated within the page
    // is not listed twice.
    QHash<QString, qsizetype> placeOf;
    for (qsizetype i = 0; i < merged.size(); ++i)
        placeOf.insert(merged[i].id, i);
    for (const LetterSummary &letter : page->letters) {
        const auto known = placeOf.constFind(letter.id);
        if (known != placeOf.constEnd()) {
            merged[*known] = letter;
        } else {
            placeOf.insert(letter.id, merged.size());
            merged.append(letter);
        }
    }
    next.letters = std::move(merged);
    next.page = int(page->page);
    next.hasMore = page->hasMore;
    next.total = page->total;
    publish(next);
}

void MailboxNotifier::setSearch(const QString &text)
{
    if (disposed_)
        return;
    searchTimer_.reset();
    // Moved at once and not after the delay, so an answer for the old text cannot land while the
    // user is still typing.
    ++loadGeneration_;
    MailboxState next = state_;
    next.query = state_.query.copyWith(std::nullopt, text);
    next.isLoading = true;
    next.isLoadingMore = false;
    publish(next);
    // Replacing the timer on every call leaves one search, for the last text, once typing pauses.
    // A stored result ends it there without a network load.
    searchTimer_ = services_.clock->startOneShot(kSearchDelay, [this] {
        if (disposed_)
            return;
        if (std::optional<MailboxState> cached = cachedStateFor(state_.query)) {
            // Keeps the counters on screen, as the cached state brings stored or empty ones.
            cached->counts = state_.counts;
            publish(*cached);
            return;
        }
        publish(MailboxState::loading(state_.query, state_.counts));
        loadMailbox(true, true);
    });
}

void MailboxNotifier::setFolder(LetterFolderModel folder)
{
    if (disposed_)
        return;
    searchTimer_.reset();
    const MailboxQuery query = state_.query.copyWith(folder);
    std::optional<MailboxState> cached = cachedStateFor(query);
    // A page at hand is shown and then refreshed quietly; otherwise the state becomes an empty
    // loading one for the new query.
    if (cached) {
        cached->counts = state_.counts;
        publish(*cached);
    } else {
        publish(MailboxState::loading(query, state_.counts));
    }
    services_.counts->invalidate(workspaceId_);
    // The unread folder is never stored; another folder's page may be on disk still.
    if (cached || query.folder == LetterFolderModel::unread)
        loadMailbox(!cached.has_value());
    else
        showStoredPageThenLoad(query);
}

QCoro::Task<> MailboxNotifier::showStoredPageThenLoad(MailboxQuery query)
{
    QPointer<MailboxNotifier> self(this);
    // A folder switched again, a reload or the disposal meanwhile moves it on: this read is
    // then neither shown nor followed by a load.
    const int generation = ++loadGeneration_;
    std::shared_ptr<MailRepository> repository = services_.repository;
    std::optional<QJsonObject> stored;
    try {
        auto reading = repository->loadCache(workspaceId_, QString(), query.toQueryParameters(1));
        stored = co_await std::move(reading);
    } catch (...) {
        // The repository went; the load below finds out as well.
    }
    if (!self || disposed_ || generation != loadGeneration_)
        co_return;
    if (stored) {
        MailboxState shown = storedState(query, *stored);
        shown.counts = state_.counts;
        publish(shown);
    }
    // After a stored page was shown the load runs quietly behind it, without one it shows as
    // loading. It takes its own generation.
    loadMailbox(!stored.has_value());
}

std::optional<MailboxState> MailboxNotifier::cachedStateFor(const MailboxQuery &query) const
{
    if (query.folder == LetterFolderModel::unread)
        return std::nullopt;
    // Asks with the parameters of page 1, the same ones showStoredPageThenLoad() uses, so only a
    // first page is ever restored.
    const std::optional<QJsonObject> stored =
        services_.repository->peekCache(workspaceId_, QString(), query.toQueryParameters(1));
    if (!stored)
        return std::nullopt;
    const std::optional<QJsonObject> counts =
        services_.repository->peekCache(workspaceId_, QStringLiteral("counts/"));
    MailboxState state = storedState(query, *stored);
    state.counts = counts ? MailCounts::fromJson(*counts) : MailCounts{};
    return state;
}

// Leaves the counters at their defaults; both callers fill them in, as the stored page does not
// supply them here.
MailboxState MailboxNotifier::storedState(const MailboxQuery &query, const QJsonObject &stored)
{
    const LetterListResponse page = LetterListResponse::fromJson(stored);
    MailboxState state;
    state.letters = page.letters;
    state.query = query;
    state.isLoading = false;
    state.isRefreshing = false;
    state.isLoadingMore = false;
    state.hasMore = page.hasMore;
    state.page = int(page.page);
    state.total = page.total;
    return state;
}

} // namespace vesk
