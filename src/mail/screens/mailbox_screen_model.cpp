/*
 * Presents one workspace's mailbox to its screen, turning the state of a shared notifier into
 * rows, tabs and texts and sending letter actions to the repository. A change of that state
 * rebuilds the rows, rechecks whether mail may be shown and is then announced with stateChanged.
 * Rows come from memos keyed by letter; details missing from memory are read in the background,
 * and the rows are then built again. Actions run as detached coroutines that check a QPointer
 * after a wait before touching the model. A successful action discards the mailbox state and
 * follows the one that replaces it.
 */
#include "mailbox_screen_model.h"

#include "letter_actions.h"
#include "letter_printer.h"

#include "core/storage/local_cache_service.h"
#include "mail/data/letters_socket_service.h"
#include "mail/data/mail_plan_status.h"
#include "mail/data/mail_repository.h"
#include "mail/mail_counts_provider.h"
#include "mail/mail_failure_text.h"
#include "mail/mail_notifiers.h"
#include "mail/mail_plan_status_notifier.h"
#include "ui_kit/theme/app_colors.h"

#include <QTimer>

namespace vesk {

namespace {

// The memo's revision for a row built without its stored letter while that is being read: no
// revision matches it, so the next build looks again.
constexpr quint64 kRowNotBuilt = ~quint64(0);

struct FolderTab
{
    LetterFolderModel folder;
    // A pointer to member, so the table stays constant while folders() reads the number from the
    // counts of the moment: the unread tab yields counts.inboxUnread, the inbox tab
    // counts.inboxTotal.
    qint64 MailCounts::*counter;
    const char *labelKey;
    const char *emptyKey;
};

// The order here is the order of the tabs in folders(). emptyTitleKey() searches the same table,
// so a folder without an entry has no tab and an empty title.
const FolderTab kTabs[] = {
    {LetterFolderModel::unread, &MailCounts::inboxUnread, "mail.folder_unread",
     "mail.empty_unread"},
    {LetterFolderModel::inbox, &MailCounts::inboxTotal, "mail.folder_inbox", "mail.empty_inbox"},
    {LetterFolderModel::outbox, &MailCounts::outbox, "mail.folder_outbox", "mail.empty_outbox"},
    {LetterFolderModel::paraf, &MailCounts::paraf, "mail.folder_paraf", "mail.empty_paraf"},
    {LetterFolderModel::archived, &MailCounts::archived, "mail.folder_archived",
     "mail.empty_archived"},
};

// Runs a task to its end without the caller waiting.
void detach(QCoro::Task<> task)
{
    // The lambda captures nothing and takes the task as a parameter, because the closure is gone
    // once the call returns while a parameter lives in the coroutine's frame until the end.
    // Exceptions do not reach the caller, so the tasks handle their own.
    [](QCoro::Task<> running) -> QCoro::Task<> { co_await std::move(running); }(std::move(task));
}

} // namespace

// Keeps the order of the viewers and gives a dash to one without a viewing time. showViewersTask
// uses it for cached and fetched letters alike.
QVariantList letterViewerEntries(const QList<LetterViewer> &viewers, const AppDateFormat &format)
{
    // Works on a copy, so the caller's language and calendar stay while the year and an absolute
    // date are forced.
    AppDateFormat withYear = format;
    withYear.withYear = true;
    withYear.relative = false;
    QVariantList entries;
    for (const LetterViewer &viewer : viewers)
        entries.append(
            QVariantMap{{QStringLiteral("name"), viewer.person.displayName},
                        {QStringLiteral("initial"), viewer.person.initial},
                        {QStringLiteral("avatar"), viewer.person.avatar},
                        {QStringLiteral("role"), viewer.person.role},
                        {QStringLiteral("viewedText"),
                         viewer.viewedAt ? formatAppDate(viewer.viewedAt->toLocalTime(), withYear)
                                         : QStringLiteral("—")}});
    return entries;
}

// Returns true only when printPdf accepted the document. Everything thrown on the way, from
// building the PDF to the handover, ends in the same error toast and false, so callers need no
// message of their own.
bool printLetterWithLabels(const MailScreenServices &services, const LetterRecord &letter,
                           const QList<LetterRecord> &correspondence)
{
    try {
        LetterPrintInput input;
        input.letter = letter;
        for (const auto &[key, translationKey] : LetterPrinter::labelTranslationKeys())
            input.labels.insert(key, services.translate(translationKey));
        AppDateFormat format = services.dateFormat ? services.dateFormat() : AppDateFormat{};
        // Paper is read on later days, so a relative date would become wrong; the year is added
        // for the same reason.
        format.withYear = true;
        format.relative = false;
        input.dateText = letter.sentAt ? formatAppDate(letter.sentAt->toLocalTime(), format)
                                       : QStringLiteral("—");
        input.correspondence = correspondence;
        // Without a direction callback the page is laid out right to left.
        input.rightToLeft = services.rightToLeft ? services.rightToLeft() : true;
        const QByteArray pdf = LetterPrinter::buildPdf(input);
        // Captures its own copy of the input, so the pages can be drawn again on a printer even
        // after this function's locals are gone.
        const auto pages = [input](QPagedPaintDevice &printer) {
            LetterPrinter::paint(input, printer);
        };
        // A missing callback and a dialog that could not be shown are both turned into an
        // exception, which the handler below treats like a failed build.
        if (!services.printPdf || !services.printPdf(LetterPrinter::jobName(letter), pdf, pages))
            throw std::runtime_error("the document was not handed over");
        return true;
    } catch (...) {
        if (services.toast)
            services.toast(QStringLiteral("mail.print_failed"), ColorRole::Error);
        return false;
    }
}

// Requires non-null notifiers and planStatus, which are used here without a check. The state is
// followed first, so rows and gate are ready before the view reads them; lastFolder_ then starts
// at the current folder, and the first change within that folder asks for no scrolling.
MailboxScreenModel::MailboxScreenModel(QString workspaceId, MailScreenServices services,
                                       QObject *parent)
    : QObject(parent), workspaceId_(std::move(workspaceId)), services_(std::move(services))
{
    followState();
    lastFolder_ = folder();
    connect(services_.planStatus, &MailPlanStatusNotifier::stateChanged, this, [this] {
        checkGate();
        Q_EMIT stateChanged();
    });
}

// The socket exists only after start(), so a model that was never started has nothing to dispose
// of.
MailboxScreenModel::~MailboxScreenModel()
{
    if (socket_)
        socket_->dispose();
}

// Looks the mailbox up on each call instead of keeping a reference, because an invalidation can
// replace it. following_ only records whose signals are connected.
MailboxNotifier &MailboxScreenModel::mailbox() const
{
    return services_.notifiers->mailbox(workspaceId_);
}

// Does nothing when the current mailbox is already followed, so it can be called after any
// invalidation without doubling the connections.
void MailboxScreenModel::followState()
{
    MailboxNotifier &current = mailbox();
    if (following_ == &current)
        return;
    // Drops every connection from the old mailbox, its destroyed signal included, so that it
    // cannot rebuild rows for a state no longer shown.
    if (following_)
        disconnect(following_, nullptr, this, nullptr);
    following_ = &current;
    // Rows and gate are brought up to date before stateChanged, so whoever reacts to the signal
    // reads values that belong together.
    connect(&current, &MailboxNotifier::stateChanged, this, [this] {
        // Only another folder sends the list to the top; a refresh or a further page in the same
        // folder leaves the scroll position alone.
        if (folder() != lastFolder_) {
            lastFolder_ = folder();
            Q_EMIT scrollToTopRequested();
        }
        rebuildRows();
        checkGate();
        Q_EMIT stateChanged();
    });
    // A discarded mailbox comes back with its first state: follow the new one.
    connect(&current, &QObject::destroyed, this, [this] {
        // Waits for the event loop because the mailbox is still being destroyed when the signal
        // arrives. By then refreshMailbox() may have followed the successor already, hence the
        // second look at following_.
        QTimer::singleShot(0, this, [this] {
            if (!following_) {
                followState();
                Q_EMIT stateChanged();
            }
        });
    });
    rebuildRows();
    checkGate();
}

// Reuses a letter's row while its summary and stored revision are unchanged. A row remembered at
// revision 3 is built again once the repository reports 4, or once the summary differs. The memo
// is replaced as a whole at the end, which drops letters that left the list.
void MailboxScreenModel::rebuildRows()
{
    const MailboxState &state = mailbox().state();
    const bool outbox = state.query.folder == LetterFolderModel::outbox;
    const std::optional<MailCurrentUser> user =
        services_.currentUser ? services_.currentUser() : std::nullopt;
    AppDateFormat format = services_.dateFormat ? services_.dateFormat() : AppDateFormat{};
    format.withYear = false;
    format.relative = true;
    QList<LetterRowsModel::Row> rows;
    rows.reserve(state.letters.size());
    const std::shared_ptr<MailRepository> &repository = services_.notifiers->services().repository;
    // Everything besides summary and detail that shapes a row. When the workspace, the direction
    // or the user's id, name or avatar changes, no remembered row is valid and the memo is
    // emptied.
    const QStringList context{workspaceId_, outbox ? QStringLiteral("1") : QStringLiteral("0"),
                              user ? user->id : QString(), user ? user->displayName : QString(),
                              user ? user->avatar : QString()};
    if (context != rowContext_) {
        rowContext_ = context;
        rowMemo_.clear();
    }
    // Relative date texts depend on the current day as well as on language and calendar. After
    // midnight the rows keep their data, but their date texts are formatted again.
    const QDate today = QDate::currentDate();
    const QString dateContext = format.language + u'|' + QString::number(int(format.calendar)) +
                                u'|' + today.toString(Qt::ISODate);
    // Compared before the new value is stored, otherwise the dates would count as unchanged on
    // every build.
    const bool sameDates = dateContext == dateContext_;
    dateContext_ = dateContext;
    QHash<QString, RowMemo> memo;
    memo.reserve(state.letters.size());
    // Letters whose stored detail memory does not hold (after a restart it is still on disk):
    // their rows are built from the summary now and again once the details are read.
    QStringList withoutDetail;
    for (const LetterSummary &summary : state.letters) {
        quint64 revision = repository->cachedLetterRevision(workspaceId_, summary.id);
        const auto known = rowMemo_.constFind(summary.id);
        const bool sameSummary = known != rowMemo_.constEnd() && known->summary == summary;
        // A letter whose stored copy is being read keeps its row from the summary until the
        // read ends: the reads land one by one, and rows built meanwhile would gain their
        // previews over several changes instead of one. The read's end builds it again, and
        // asks for what is still missing then.
        const bool beingRead = readingDetails_.contains(summary.id);
        LetterRowData data;
        bool hasDetail = false;
        if (sameSummary && known->revision == revision) {
            data = known->data;
            hasDetail = known->hasDetail;
        } else {
            if (beingRead) {
                // Notes that a row was put off, so the end of the read rebuilds the list even if
                // that read finds nothing.
                rebuildOwed_ = true;
                revision = kRowNotBuilt;
            }
            const std::optional<LetterDetail> cached =
                beingRead ? std::nullopt : repository->cachedLetterDetail(workspaceId_, summary.id);
            // The preview has its own memo by revision, so a changed summary, such as a new read
            // flag, does not shorten the same body again.
            const std::optional<QString> preview =
                cached ? std::optional(previewFor(summary.id, revision, letterPreviewBody(*cached)))
                       : std::nullopt;
            data = letterRowData(summary, cached, user, outbox, preview);
            hasDetail = cached.has_value();
        }
        if (!hasDetail && !beingRead)
            withoutDetail.append(summary.id);
        // Kept apart from the row data because it ages differently. A letter without a sending
        // time keeps an empty text.
        QString dateText;
        if (sameSummary && sameDates)
            dateText = known->dateText;
        else if (summary.sentAt)
            dateText = formatAppDate(summary.sentAt->toLocalTime(), format, today);
        // The memo takes its copies first; the next statement moves data and dateText away.
        memo.insert(summary.id, RowMemo{summary, revision, data, dateText, hasDetail});
        rows.append(LetterRowsModel::Row{summary, std::move(data), std::move(dateText)});
    }
    rowMemo_ = std::move(memo);
    rows_.setOutbox(outbox);
    rows_.setRows(std::move(rows));
    // Comes last because a read that ends without waiting builds the rows again inside this call,
    // and must then find the new memo and rows in place.
    loadStoredDetails(std::move(withoutDetail));
}

void MailboxScreenModel::loadStoredDetails(QStringList letterIds)
{
    if (letterIds.isEmpty())
        return;
    // One read at a time: the rows built meanwhile say what is still missing when it ends.
    if (!readingDetails_.isEmpty()) {
        // Replaces an earlier waiting list instead of adding to it, since the latest build names
        // what is missing beyond the read under way.
        storedDetailsWanted_ = std::move(letterIds);
        return;
    }
    // Filled before the task starts, because the task runs at once up to its first wait and clears
    // the set at its end.
    readingDetails_ = QSet<QString>(letterIds.cbegin(), letterIds.cend());
    detach(loadStoredDetailsTask(std::move(letterIds)));
}

// A failed read counts as one that found nothing: the rows stay as built from their summaries and
// no message is shown.
QCoro::Task<> MailboxScreenModel::loadStoredDetailsTask(QStringList letterIds)
{
    QPointer<MailboxScreenModel> self(this);
    const std::shared_ptr<MailRepository> repository = services_.notifiers->services().repository;
    bool found = false;
    try {
        auto reading = repository->loadStoredLetterDetails(workspaceId_, std::move(letterIds));
        found = co_await std::move(reading);
    } catch (...) {
        found = false;
    }
    if (!self)
        co_return;
    // Cleared before the next step; otherwise loadStoredDetails() would only queue the new list,
    // and rebuildRows() would still treat these letters as being read.
    readingDetails_.clear();
    QStringList wanted = std::exchange(storedDetailsWanted_, {});
    // The rows are built once for everything read: letters asked for while this read was out
    // are read first. Building the rows then asks for what is left.
    rebuildOwed_ = rebuildOwed_ || found;
    // If A was found while C was waiting, C is read next and rebuildOwed_ stays true, so one
    // rebuild shows both. A read that found nothing and put off no row causes no rebuild, which
    // keeps letters without stored details from being requested in an endless circle.
    if (!wanted.isEmpty())
        loadStoredDetails(std::move(wanted));
    else if (std::exchange(rebuildOwed_, false))
        rebuildRows();
}

// Holds one text per letter, and a newer revision overwrites the older one. Only the revision is
// compared, so the body passed in must belong to it.
QString MailboxScreenModel::previewFor(const QString &letterId, quint64 revision,
                                       const QString &body)
{
    const auto known = previews_.constFind(letterId);
    if (known != previews_.constEnd() && known->revision == revision)
        return known->text;
    const QString text = letterPreviewText(body);
    previews_.insert(letterId, PreviewMemo{revision, text});
    return text;
}

// Blocks on any of three grounds: the current workspace may not use mail, its plan is inactive, or
// the mailbox's error says so. Without a current workspace only the error can block.
void MailboxScreenModel::checkGate()
{
    const std::optional<MailWorkspaceAccess> workspace =
        services_.currentWorkspace ? services_.currentWorkspace() : std::nullopt;
    bool planInactive = false;
    if (workspace) {
        // A flag in the notifier wins over the stored copy even when it is false: with false there
        // and true in the cache, the plan counts as active.
        const QMap<QString, bool> &plans = services_.planStatus->state();
        planInactive = plans.contains(workspace->id)
                           ? plans.value(workspace->id)
                           : services_.cache->mailPlanStatus(workspace->id);
    }
    const std::optional<QString> &error = mailbox().state().error;
    const bool errorSaysInactive = isMailPlanInactiveMessage(error);
    blocked_ = (workspace && !workspace->canMail) || planInactive || errorSaysInactive;
    if (!blocked_ || left_)
        return;
    // Set before the calls below, because setInactive() can signal a plan change that leads
    // straight back here. The page is thus left once, while blocked_ keeps being updated.
    left_ = true;
    // Records what the backend's error revealed in both places the plan check reads, so the block
    // outlasts the error text.
    if (errorSaysInactive) {
        services_.cache->setMailPlanInactive(workspaceId_, true);
        services_.planStatus->setInactive(workspaceId_, true);
    }
    // Put off to the event loop, as this can run inside the constructor or a signal handler, where
    // replacing the page could destroy the model in use. If the model goes first, the timer is
    // dropped with it.
    QTimer::singleShot(0, this, [this] {
        if (services_.navigate)
            services_.navigate(QStringLiteral("/ai"));
        if (services_.toast)
            services_.toast(QStringLiteral("sidebar.coming_soon"), ColorRole::Info);
    });
}

// The socket doubles as the mark that the model was started, so a second call neither reconnects
// nor replaces the callbacks.
void MailboxScreenModel::start()
{
    if (socket_)
        return;
    // The callbacks hold a guarded pointer instead of this, so one that arrives after the model is
    // gone does nothing.
    QPointer<MailboxScreenModel> self(this);
    socket_ = std::make_unique<LettersSocketService>(
        services_.sockets, std::nullopt,
        [self] {
            if (self)
                detach(self->mailbox().loadMailbox());
        },
        [self](int code) {
            if (self && self->services_.toast)
                self->services_.toast(LettersSocketService::refusalMessageKey(code),
                                      ColorRole::Warning);
        });
    detach(socket_->connect());
}

int MailboxScreenModel::folder() const
{
    return int(mailbox().state().query.folder);
}

QString MailboxScreenModel::search() const
{
    return mailbox().state().query.search;
}

QVariantList MailboxScreenModel::folders() const
{
    const MailCounts &counts = mailbox().state().counts;
    QVariantList tabs;
    for (const FolderTab &tab : kTabs)
        tabs.append(QVariantMap{{QStringLiteral("folder"), int(tab.folder)},
                                {QStringLiteral("labelKey"), QString::fromLatin1(tab.labelKey)},
                                {QStringLiteral("count"), counts.*(tab.counter)}});
    return tabs;
}

int MailboxScreenModel::unreadCount() const
{
    return int(mailbox().state().counts.inboxUnread);
}

bool MailboxScreenModel::isLoading() const
{
    return mailbox().state().isLoading;
}

bool MailboxScreenModel::isRefreshing() const
{
    return mailbox().state().isRefreshing;
}

bool MailboxScreenModel::isLoadingMore() const
{
    return mailbox().state().isLoadingMore;
}

bool MailboxScreenModel::hasMore() const
{
    return mailbox().state().hasMore;
}

// Errors starting with "mail." are translation keys; others are messages shown as they are.
// Without a translate callback the key itself is shown.
QString MailboxScreenModel::errorText() const
{
    const std::optional<QString> &error = mailbox().state().error;
    if (!error)
        return {};
    return error->startsWith(QLatin1String("mail.")) && services_.translate
               ? services_.translate(*error)
               : *error;
}

// A search takes precedence over the folder: nothing found in the archive gives "mail.no_results",
// not "mail.empty_archived".
QString MailboxScreenModel::emptyTitleKey() const
{
    const MailboxQuery &query = mailbox().state().query;
    if (!query.search.isEmpty())
        return QStringLiteral("mail.no_results");
    for (const FolderTab &tab : kTabs)
        if (tab.folder == query.folder)
            return QString::fromLatin1(tab.emptyKey);
    return {};
}

void MailboxScreenModel::setSearch(const QString &text)
{
    mailbox().setSearch(text);
}

void MailboxScreenModel::setFolder(int folder)
{
    // The view passes a plain number, so it is checked before the cast. The check relies on unread
    // and archived being the lowest and highest folder values; a folder added outside them would
    // be refused.
    if (folder < int(LetterFolderModel::unread) || folder > int(LetterFolderModel::archived))
        return;
    mailbox().setFolder(LetterFolderModel(folder));
}

void MailboxScreenModel::loadMore()
{
    detach(mailbox().loadMore());
}

// Takes the distance left below the visible part and asks for the next page before the end is
// reached. Neither hasMore nor isLoadingMore is consulted here, so each call under the threshold
// reaches the mailbox.
void MailboxScreenModel::scrolled(double remainingBelow)
{
    if (remainingBelow < kLoadMoreDistance)
        loadMore();
}

void MailboxScreenModel::retry()
{
    detach(mailbox().loadMailbox());
}

// An empty letterId stands for a route without a letter. What was already served is remembered in
// route_, so calling this again for an unchanged route opens nothing twice.
void MailboxScreenModel::handleRoute(const QString &letterId, bool compose)
{
    const MailRouteRequests::Steps steps =
        route_.handle(letterId.isEmpty() ? std::nullopt : std::optional(letterId), compose);
    if (steps.openComposer)
        Q_EMIT openComposerRequested();
    if (steps.openLetter)
        Q_EMIT openLetterRequested(*steps.openLetter);
}

void MailboxScreenModel::letterClosed(const QString &routeLetterId)
{
    // The bookkeeping is asked before navigate is tested, so the letter can be requested again
    // even when there is no way to navigate.
    if (route_.letterClosed(routeLetterId.isEmpty() ? std::nullopt
                                                    : std::optional(routeLetterId)) &&
        services_.navigate)
        services_.navigate(QStringLiteral("/mail"));
}

void MailboxScreenModel::composerClosed(bool routeCompose)
{
    if (MailRouteRequests::composerClosed(routeCompose) && services_.navigate)
        services_.navigate(QStringLiteral("/mail"));
}

// Searches only the letters loaded for the current folder and search. It returns a copy, which
// stays valid when a new state replaces the list.
std::optional<LetterSummary> MailboxScreenModel::summaryOf(const QString &letterId) const
{
    for (const LetterSummary &summary : mailbox().state().letters)
        if (summary.id == letterId)
            return summary;
    return std::nullopt;
}

// Reads only what the repository holds in memory and starts no request; empty means the details
// are not there yet, not that the letter does not exist.
std::optional<LetterRecord> MailboxScreenModel::cachedLetter(const QString &letterId) const
{
    const std::optional<LetterDetail> detail =
        services_.notifiers->services().repository->cachedLetterDetail(workspaceId_, letterId);
    if (!detail)
        return std::nullopt;
    return detail->letter;
}

QVariantList MailboxScreenModel::menuEntries(const QString &letterId) const
{
    const std::optional<LetterSummary> summary = summaryOf(letterId);
    if (!summary)
        return {};
    QVariantList entries;
    for (const LetterActionEntry &entry : letterMenuEntries(*summary, cachedLetter(letterId)))
        entries.append(QVariantMap{{QStringLiteral("action"), entry.action},
                                   {QStringLiteral("labelKey"), entry.labelKey},
                                   {QStringLiteral("icon"), entry.icon},
                                   {QStringLiteral("section"), entry.section}});
    return entries;
}

QString MailboxScreenModel::labelToEdit(const QString &letterId) const
{
    const std::optional<LetterSummary> summary = summaryOf(letterId);
    return summary ? letterMenuLabelToEdit(*summary, cachedLetter(letterId)) : QString();
}

// Used after read, archive and paraf actions, which can change the counters as well as the list,
// so both are discarded. followState() then connects the replacement at once instead of waiting
// for the old mailbox's destroyed signal.
void MailboxScreenModel::refreshMailbox()
{
    services_.notifiers->services().counts->invalidate(workspaceId_);
    services_.notifiers->invalidateMailbox(workspaceId_);
    followState();
    Q_EMIT stateChanged();
}

void MailboxScreenModel::showFailure(std::exception_ptr failure)
{
    const QString text = mailFailureText(failure);
    if (services_.toast)
        services_.toast(text, ColorRole::Error);
}

// The common path of the read, archive and paraf actions. It addresses the user's recipient entry,
// not the letter, and ends silently when the letter is not listed or has no such entry. The
// strings are taken by value because the coroutine needs them after its caller has returned.
QCoro::Task<> MailboxScreenModel::recipientAction(QString letterId, QString action, QString note,
                                                  bool paraf)
{
    const std::optional<LetterSummary> summary = summaryOf(letterId);
    if (!summary)
        co_return;
    const std::optional<QString> recipient = letterRecipientEntry(*summary, cachedLetter(letterId));
    if (!recipient)
        co_return;
    QPointer<MailboxScreenModel> self(this);
    std::shared_ptr<MailRepository> repository = services_.notifiers->services().repository;
    // Copied, like the shared repository pointer, so the request does not lean on members of a
    // model that may be destroyed during the wait.
    const QString workspaceId = workspaceId_;
    std::exception_ptr failure;
    try {
        co_await repository->recipientAction(workspaceId, *recipient, action, note);
    } catch (...) {
        // Kept until the model is known to exist, since showFailure() uses its services.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        showFailure(failure);
        co_return;
    }
    refreshMailbox();
    if (paraf && services_.toast)
        services_.toast(QStringLiteral("mail.paraf_done"), ColorRole::Success);
}

QCoro::Task<> MailboxScreenModel::toggleReadTask(QString letterId)
{
    const std::optional<LetterSummary> summary = summaryOf(letterId);
    if (!summary)
        co_return;
    // The opposite of the state now listed: a letter shown as read sends "unread".
    const QString action = summary->isRead ? QStringLiteral("unread") : QStringLiteral("read");
    co_await recipientAction(letterId, action, {}, false);
}

QCoro::Task<> MailboxScreenModel::toggleArchiveTask(QString letterId)
{
    const std::optional<LetterSummary> summary = summaryOf(letterId);
    if (!summary)
        co_return;
    const QString action =
        summary->isArchived ? QStringLiteral("unarchive") : QStringLiteral("archive");
    co_await recipientAction(letterId, action, {}, false);
}

QCoro::Task<> MailboxScreenModel::recordParafTask(QString letterId, QString note)
{
    co_await recipientAction(letterId, QStringLiteral("paraf"), note, true);
}

// Addresses the letter itself, so unlike recipientAction() it needs neither a listed summary nor a
// recipient entry.
QCoro::Task<> MailboxScreenModel::changeLabelTask(QString letterId, QString label)
{
    QPointer<MailboxScreenModel> self(this);
    std::shared_ptr<MailRepository> repository = services_.notifiers->services().repository;
    std::exception_ptr failure;
    try {
        co_await repository->setLabel(workspaceId_, letterId, label);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        showFailure(failure);
        co_return;
    }
    // The counters do not depend on labels.
    services_.notifiers->invalidateMailbox(workspaceId_);
    followState();
    Q_EMIT stateChanged();
}

// Viewers of a cached letter are shown without a request. Otherwise the letter is fetched, and a
// failure ends quietly with no dialog and no toast.
QCoro::Task<> MailboxScreenModel::showViewersTask(QString letterId)
{
    const AppDateFormat format = services_.dateFormat ? services_.dateFormat() : AppDateFormat{};
    if (const std::optional<LetterRecord> cached = cachedLetter(letterId)) {
        Q_EMIT viewersRequested(letterViewerEntries(cached->viewers, format));
        co_return;
    }
    QPointer<MailboxScreenModel> self(this);
    std::shared_ptr<MailRepository> repository = services_.notifiers->services().repository;
    std::optional<LetterDetail> detail;
    try {
        detail = co_await repository->getLetter(workspaceId_, letterId);
    } catch (...) {
        co_return;
    }
    if (self)
        Q_EMIT viewersRequested(letterViewerEntries(detail->letter.viewers, format));
}

// Prints from memory when the details are there and fetches them otherwise. If the model is gone
// after the wait, nothing is printed.
QCoro::Task<> MailboxScreenModel::printLetterTask(QString letterId)
{
    const std::shared_ptr<MailRepository> repository = services_.notifiers->services().repository;
    std::optional<LetterDetail> detail = repository->cachedLetterDetail(workspaceId_, letterId);
    if (!detail) {
        QPointer<MailboxScreenModel> self(this);
        try {
            detail = co_await repository->getLetter(workspaceId_, letterId);
        } catch (...) {
            if (self && services_.toast)
                services_.toast(QStringLiteral("mail.print_failed"), ColorRole::Error);
            co_return;
        }
        if (!self)
            co_return;
    }
    // The thread can contain the printed letter itself, which is left out so it does not appear
    // twice: printing B from the thread A, B, C adds A and C.
    QList<LetterRecord> correspondence;
    for (const LetterRecord &entry : detail->thread)
        if (entry.id != detail->letter.id)
            correspondence.append(entry);
    // The result can be ignored because a failure has already been reported by a toast.
    printLetterWithLabels(services_, detail->letter, correspondence);
}

// The composer needs the subject and the sender's name, so a letter not held in memory is fetched
// first; a failure is reported and no composer is requested.
QCoro::Task<> MailboxScreenModel::forwardLetterTask(QString letterId)
{
    std::optional<LetterRecord> letter = cachedLetter(letterId);
    if (!letter) {
        QPointer<MailboxScreenModel> self(this);
        const std::shared_ptr<MailRepository> repository =
            services_.notifiers->services().repository;
        std::exception_ptr failure;
        try {
            const LetterDetail detail = co_await repository->getLetter(workspaceId_, letterId);
            letter = detail.letter;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            showFailure(failure);
            co_return;
        }
    }
    // The letter is present here: it was cached or has just been fetched, and a failed fetch has
    // already returned.
    Q_EMIT forwardRequested(letterId, letter->subject, letter->sender.displayName);
}

// Like the methods below, it returns without waiting for the outcome, which arrives as a signal, a
// toast or a refreshed list. The task copies its arguments, so the references need to last only
// for this call.
void MailboxScreenModel::forwardLetter(const QString &letterId)
{
    detach(forwardLetterTask(letterId));
}

void MailboxScreenModel::toggleRead(const QString &letterId)
{
    detach(toggleReadTask(letterId));
}

void MailboxScreenModel::toggleArchive(const QString &letterId)
{
    detach(toggleArchiveTask(letterId));
}

void MailboxScreenModel::recordParaf(const QString &letterId, const QString &note)
{
    detach(recordParafTask(letterId, note));
}

void MailboxScreenModel::changeLabel(const QString &letterId, const QString &label)
{
    detach(changeLabelTask(letterId, label));
}

void MailboxScreenModel::showViewers(const QString &letterId)
{
    detach(showViewersTask(letterId));
}

// With the details in memory nothing is waited for, so the PDF is built and handed to the print
// dialog before this call returns.
void MailboxScreenModel::printLetter(const QString &letterId)
{
    detach(printLetterTask(letterId));
}

} // namespace vesk
