#pragma once

#include "letter_rows_model.h"
#include "mail_route_requests.h"
#include "mail_screen_services.h"

#include "mail/data/letter_record.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace vesk {

class LettersSocketService;
class MailboxNotifier;

// The mailbox screen of one workspace: the state of its mailbox as the list, folder tabs,
// search and paging show it, the live inbox socket while the screen is shown, the route's
// letter and compose requests, and the actions of a row's menu (which go to the repository
// directly and then rebuild the counters and the mailbox).
class MailboxScreenModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by MailScreens")
    Q_PROPERTY(QString workspaceId READ workspaceId CONSTANT)
    Q_PROPERTY(vesk::LetterRowsModel *rows READ rows CONSTANT)
    Q_PROPERTY(int folder READ folder NOTIFY stateChanged)
    Q_PROPERTY(QString search READ search NOTIFY stateChanged)
    // One entry per folder tab: {folder, labelKey, count}.
    Q_PROPERTY(QVariantList folders READ folders NOTIFY stateChanged)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    // The failure as the error view shows it: a "mail." key translated, other text unchanged.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString emptyTitleKey READ emptyTitleKey NOTIFY stateChanged)
    // Mail may not be shown for the workspace: the screen shows nothing and leaves for "/ai".
    Q_PROPERTY(bool blocked READ blocked NOTIFY stateChanged)

public:
    static constexpr double kLoadMoreDistance = 300;

    MailboxScreenModel(QString workspaceId, MailScreenServices services, QObject *parent = nullptr);
    ~MailboxScreenModel() override;

    const QString &workspaceId() const { return workspaceId_; }
    LetterRowsModel *rows() { return &rows_; }
    int folder() const;
    QString search() const;
    QVariantList folders() const;
    int unreadCount() const;
    bool isLoading() const;
    bool isRefreshing() const;
    bool isLoadingMore() const;
    bool hasMore() const;
    QString errorText() const;
    QString emptyTitleKey() const;
    bool blocked() const { return blocked_; }
    LettersSocketService *socket() const { return socket_.get(); }
    const MailRouteRequests &routeRequests() const { return route_; }

    // Opens the inbox socket (once).
    Q_INVOKABLE void start();
    Q_INVOKABLE void setSearch(const QString &text);
    Q_INVOKABLE void setFolder(int folder);
    Q_INVOKABLE void loadMore();
    // The list's scroll listener: loads the next page when less than 300 px remain below.
    Q_INVOKABLE void scrolled(double remainingBelow);
    Q_INVOKABLE void retry();

    // The route's values after the first frame and after each rebuild that changed them.
    Q_INVOKABLE void handleRoute(const QString &letterId, bool compose);
    // A letter dialog closed: with a route letter the route goes back to "/mail".
    Q_INVOKABLE void letterClosed(const QString &routeLetterId);
    Q_INVOKABLE void composerClosed(bool routeCompose);

    // The row's actions menu: {action, labelKey, icon, section}.
    Q_INVOKABLE QVariantList menuEntries(const QString &letterId) const;
    Q_INVOKABLE QString labelToEdit(const QString &letterId) const;
    // The row's forward: the stored letter when the mail store holds it, else the letter as
    // the server has it now; `forwardRequested` then opens the composer. A letter the server
    // no longer has opens nothing and says why.
    Q_INVOKABLE void forwardLetter(const QString &letterId);
    Q_INVOKABLE void toggleRead(const QString &letterId);
    Q_INVOKABLE void toggleArchive(const QString &letterId);
    Q_INVOKABLE void recordParaf(const QString &letterId, const QString &note);
    Q_INVOKABLE void changeLabel(const QString &letterId, const QString &label);
    Q_INVOKABLE void showViewers(const QString &letterId);
    Q_INVOKABLE void printLetter(const QString &letterId);

    QCoro::Task<> toggleReadTask(QString letterId);
    QCoro::Task<> toggleArchiveTask(QString letterId);
    QCoro::Task<> recordParafTask(QString letterId, QString note);
    QCoro::Task<> changeLabelTask(QString letterId, QString label);
    QCoro::Task<> showViewersTask(QString letterId);
    QCoro::Task<> printLetterTask(QString letterId);
    QCoro::Task<> forwardLetterTask(QString letterId);

Q_SIGNALS:
    void stateChanged();
    void openLetterRequested(const QString &letterId);
    void openComposerRequested();
    // The folder changed: the list goes back to its top.
    void scrollToTopRequested();
    // {name, initial, avatar, role, viewedText} entries.
    void viewersRequested(const QVariantList &viewers);
    // The forwarding composer for the letter, with its subject and its sender's name.
    void forwardRequested(const QString &letterId, const QString &subject,
                          const QString &senderName);

private:
    MailboxNotifier &mailbox() const;
    void followState();
    void rebuildRows();
    // Reads the stored details of listed letters that memory does not hold, off the GUI
    // thread, and builds the rows again once when any came.
    void loadStoredDetails(QStringList letterIds);
    QCoro::Task<> loadStoredDetailsTask(QStringList letterIds);
    void checkGate();
    std::optional<LetterSummary> summaryOf(const QString &letterId) const;
    std::optional<LetterRecord> cachedLetter(const QString &letterId) const;
    QCoro::Task<> recipientAction(QString letterId, QString action, QString note, bool paraf);
    // Drops the workspace's counters and mailbox so both are built again.
    void refreshMailbox();
    // The preview text of a stored letter's body, parsed once for each of its revisions.
    QString previewFor(const QString &letterId, quint64 revision, const QString &body);
    void showFailure(std::exception_ptr failure);

    QString workspaceId_;
    MailScreenServices services_;
    LetterRowsModel rows_;
    // What each row worked out (people, preview text) from its summary and the stored letter,
    // kept while both stay as they were: a state change re-reads no stored letter and parses
    // no body again.
    struct RowMemo
    {
        LetterSummary summary;
        quint64 revision = 0;
        LetterRowData data;
        QString dateText;
        bool hasDetail = false;
    };
    QHash<QString, RowMemo> rowMemo_;
    // The language, calendar and day the memo's date texts were written for: each one read
    // anew asks the system's time zone, which for a mailbox of thousands is most of a frame.
    QString dateContext_;
    // The preview text of each stored letter's newest body, by letter id, for the revision it
    // was parsed from; it depends on the body alone, so it outlives a change of the row inputs.
    struct PreviewMemo
    {
        quint64 revision = 0;
        QString text;
    };
    QHash<QString, PreviewMemo> previews_;
    // The row inputs every row shares; a change of them forgets every memo.
    QStringList rowContext_;
    MailRouteRequests route_;
    std::unique_ptr<LettersSocketService> socket_;
    QPointer<MailboxNotifier> following_;
    int lastFolder_ = 0;
    bool blocked_ = false;
    bool left_ = false;
    // The letters whose stored copies are being read; one read is out at a time.
    QSet<QString> readingDetails_;
    // The letters asked for while a read was out; asked for when it ends.
    QStringList storedDetailsWanted_;
    // A read brought details in, and the rows are built again once the reads asked for
    // meanwhile have ended.
    bool rebuildOwed_ = false;
};

// The viewers dialog's entries.
QVariantList letterViewerEntries(const QList<LetterViewer> &viewers, const AppDateFormat &format);
// Prints a letter with its correspondence through the window's printer; false (after the
// toast "mail.print_failed") when that failed.
bool printLetterWithLabels(const MailScreenServices &services, const LetterRecord &letter,
                           const QList<LetterRecord> &correspondence);

} // namespace vesk
