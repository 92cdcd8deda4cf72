#pragma once

#include "letter_composer_notifier.h"
#include "letter_detail_notifier.h"
#include "mailbox_notifier.h"

#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

namespace vesk {

class MailPlanStatusNotifier;

// The mail view models of a window: one mailbox per workspace and one letter per workspace and
// letter, made on first use and kept (leaving the mail page does not drop them) until they are
// invalidated or the signed-in user changes, when every one is disposed and built anew on its
// next use.
class MailNotifiers : public QObject
{
    Q_OBJECT

public:
    explicit MailNotifiers(MailServices services, QObject *parent = nullptr);
    ~MailNotifiers() override;

    const MailServices &services() const { return services_; }

    MailboxNotifier &mailbox(const QString &workspaceId);
    bool hasMailbox(const QString &workspaceId) const;
    // Drops the workspace's mailbox: the next use starts again from the unread folder.
    void invalidateMailbox(const QString &workspaceId);
    LetterDetailNotifier &letterDetail(const QString &workspaceId, const QString &letterId);
    void invalidateLetterDetail(const QString &workspaceId, const QString &letterId);
    // The draft of a composer: made on first use and kept when its dialog closes.
    LetterComposerNotifier &letterComposer(const LetterComposerKey &key);
    bool hasLetterComposer(const LetterComposerKey &key) const;
    // The shell's current workspace changed: every draft starts over.
    void workspaceChanged();
    // The signed-in user changed (or signed out): every mailbox, letter, draft and counter
    // starts over.
    void userChanged(const std::optional<QString> &userId);

    // The mail step of the application's full refresh: reloads the workspace's mailbox when it
    // exists, else fetches the counters from the network (the repository's preference for
    // stored answers is off for that call and restored afterwards, also on failure); then the
    // counters are fetched anew on their next read.
    QCoro::Task<> refreshForApp(QString workspaceId);

private:
    static QString letterKey(const QString &workspaceId, const QString &letterId);
    template <typename T> static void drop(QHash<QString, QPointer<T>> &map, const QString &key);

    MailServices services_;
    QHash<QString, QPointer<MailboxNotifier>> mailboxes_;
    QHash<QString, QPointer<LetterDetailNotifier>> letters_;
    QHash<QString, QPointer<LetterComposerNotifier>> composers_;
    std::optional<QString> userId_;
    // Set once the window has looked at its user for the first time.
    bool followedUser_ = false;
};

// The services every mail view model of a window shares; filled by each window's start
// (reading it without that override is a wiring error).
extern const Provider<MailServices> mailServicesProvider;
// One per window's container, over mailServicesProvider.
extern const Provider<MailNotifiers> mailNotifiersProvider;
// The plan flags of the process as the mail page and the sidebar read them.
extern const Provider<MailPlanStatusNotifier> mailPlanStatusProvider;

} // namespace vesk
