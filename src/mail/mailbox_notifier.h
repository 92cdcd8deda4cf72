#pragma once

#include "mailbox_state.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace vesk {

class AppLogger;
class AppClock;
class MailCountsProvider;
class MailRepository;

// What the mail view models use: the repository, the counters, the logger and the clock of
// their timers (tests move it by hand).
struct MailServices
{
    std::shared_ptr<MailRepository> repository;
    std::shared_ptr<MailCountsProvider> counts;
    std::shared_ptr<AppLogger> logger;
    std::shared_ptr<AppClock> clock;
};

// The mailbox of one workspace: its query, the letters loaded so far with their paging, the
// counters and the loading flags. Every full load, search change and the disposal move a
// generation counter, and an answer that arrives after it moved is dropped without a word.
class MailboxNotifier : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSearchDelay{300};

    // Publishes the first state and, right after, loads page 1 from the store when it holds it.
    MailboxNotifier(QString workspaceId, MailServices services, QObject *parent = nullptr);
    ~MailboxNotifier() override;

    const QString &workspaceId() const { return workspaceId_; }
    const MailboxState &state() const { return state_; }
    int loadGeneration() const { return loadGeneration_; }
    bool isDisposed() const { return disposed_; }

    // Reloads page 1 of the current query and the counters.
    QCoro::Task<> loadMailbox(bool showLoading = false, bool preferCache = false);
    // Appends the next page.
    QCoro::Task<> loadMore();
    // Changes the search text; the load follows 300 ms after the last change.
    void setSearch(const QString &text);
    // Shows the folder's stored first page at once when memory holds it, else placeholders
    // until the stored page is read off the GUI thread (and shown, when there is one); then
    // the page is asked for again.
    void setFolder(LetterFolderModel folder);
    // The state the response store's memory can give for page 1 of a query, without a request
    // or the disk; none for the unread folder (its pages are put together here) and when
    // nothing is held.
    std::optional<MailboxState> cachedStateFor(const MailboxQuery &query) const;
    // Ends the notifier: timers stop and results in flight are dropped.
    void dispose();

Q_SIGNALS:
    void stateChanged();

private:
    void publish(MailboxState state);
    // setFolder's way when memory holds nothing for the folder.
    QCoro::Task<> showStoredPageThenLoad(MailboxQuery query);
    // A stored first page as the state shows it, without counters.
    static MailboxState storedState(const MailboxQuery &query, const QJsonObject &stored);

    QString workspaceId_;
    MailServices services_;
    MailboxState state_;
    int loadGeneration_ = 0;
    bool disposed_ = false;
    std::unique_ptr<QObject> searchTimer_;
};

} // namespace vesk
