/*
 * Creates the mail view models on request and hands out the same instance until it is dropped. The
 * maps hold guarded pointers while this object is the QObject parent, so an entry whose notifier
 * was deleted elsewhere reads as null and is filled again on the next use. Dropping goes through
 * drop(), which disposes first and deletes later. The counters are shared through the services and
 * are only invalidated here, not owned by one mailbox.
 */
#include "mail_notifiers.h"

#include "mail_counts_provider.h"
#include "mail_plan_status_notifier.h"

#include "mail/data/mail_repository.h"

#include <stdexcept>

namespace vesk {

MailNotifiers::MailNotifiers(MailServices services, QObject *parent)
    : QObject(parent), services_(std::move(services))
{}

// The children are deleted only in the QObject base destructor, after the maps and services here
// are gone. Disposing them first lets them stop while this object is still whole.
MailNotifiers::~MailNotifiers()
{
    for (const QPointer<MailboxNotifier> &mailbox : std::as_const(mailboxes_))
        if (mailbox)
            mailbox->dispose();
    for (const QPointer<LetterDetailNotifier> &letter : std::as_const(letters_))
        if (letter)
            letter->dispose();
    for (const QPointer<LetterComposerNotifier> &composer : std::as_const(composers_))
        if (composer)
            composer->dispose();
}

QString MailNotifiers::letterKey(const QString &workspaceId, const QString &letterId)
{
    // A workspace id never holds a line break, so the pair stays apart.
    return workspaceId + QLatin1Char('\n') + letterId;
}

template <typename T> void MailNotifiers::drop(QHash<QString, QPointer<T>> &map, const QString &key)
{
    // The entry leaves the map before the disposal, so a lookup from then on builds a new notifier
    // and does not return the dying one.
    const QPointer<T> notifier = map.take(key);
    if (!notifier)
        return;
    notifier->dispose();
    // Deleted on a later turn: a load that is still suspended resumes, sees its notifier gone
    // or disposed and stops.
    notifier->deleteLater();
}

MailboxNotifier &MailNotifiers::mailbox(const QString &workspaceId)
{
    QPointer<MailboxNotifier> &mailbox = mailboxes_[workspaceId];
    if (!mailbox)
        mailbox = new MailboxNotifier(workspaceId, services_, this);
    return *mailbox;
}

bool MailNotifiers::hasMailbox(const QString &workspaceId) const
{
    // Uses value() and not the subscript operator, so asking neither adds an entry nor creates a
    // mailbox.
    return !mailboxes_.value(workspaceId).isNull();
}

void MailNotifiers::invalidateMailbox(const QString &workspaceId)
{
    drop(mailboxes_, workspaceId);
}

LetterDetailNotifier &MailNotifiers::letterDetail(const QString &workspaceId,
                                                  const QString &letterId)
{
    QPointer<LetterDetailNotifier> &letter = letters_[letterKey(workspaceId, letterId)];
    if (!letter) {
        QPointer<MailNotifiers> self(this);
        // The callback looks the mailbox up when it is called, so it reaches the present one even
        // after an invalidation, and creates it if there is none.
        letter = new LetterDetailNotifier(
            workspaceId, letterId, services_,
            [self, workspaceId]() -> QCoro::Task<> {
                if (self)
                    co_await self->mailbox(workspaceId).loadMailbox();
            },
            this);
    }
    return *letter;
}

void MailNotifiers::invalidateLetterDetail(const QString &workspaceId, const QString &letterId)
{
    drop(letters_, letterKey(workspaceId, letterId));
}

LetterComposerNotifier &MailNotifiers::letterComposer(const LetterComposerKey &key)
{
    // Drafts are kept by dialog id alone, so keys with the same dialog id share one draft.
    QPointer<LetterComposerNotifier> &composer = composers_[key.dialogId()];
    if (!composer)
        composer = new LetterComposerNotifier(key, services_, this);
    return *composer;
}

bool MailNotifiers::hasLetterComposer(const LetterComposerKey &key) const
{
    return !composers_.value(key.dialogId()).isNull();
}

void MailNotifiers::workspaceChanged()
{
    // The composers stay in the map and reset themselves, so references to them remain valid,
    // unlike after a change of user.
    for (const QPointer<LetterComposerNotifier> &composer : std::as_const(composers_))
        if (composer)
            composer->workspaceChanged();
}

void MailNotifiers::userChanged(const std::optional<QString> &userId)
{
    // The flag tells a first call without a user from a repeated one, as both would match the
    // empty initial id. For example, a first call with "a" drops the view models but keeps the
    // counters, a second "a" does nothing, and "b" drops both.
    if (followedUser_ && userId == userId_)
        return;
    // A window's first look at the user is no change: the counters are the session's, shared
    // with the other windows, and stay.
    const bool changed = followedUser_;
    followedUser_ = true;
    userId_ = userId;
    // keys() returns a separate list, so entries can be removed from the map while looping.
    for (const QString &key : mailboxes_.keys())
        drop(mailboxes_, key);
    for (const QString &key : letters_.keys())
        drop(letters_, key);
    for (const QString &key : composers_.keys())
        drop(composers_, key);
    if (changed && services_.counts)
        services_.counts->invalidateAll();
}

QCoro::Task<> MailNotifiers::refreshForApp(QString workspaceId)
{
    QPointer<MailNotifiers> self(this);
    if (hasMailbox(workspaceId)) {
        co_await mailbox(workspaceId).loadMailbox();
        // The reload has used the counters by now; clearing them makes the next reader fetch
        // again.
        if (self && services_.counts)
            services_.counts->invalidate(workspaceId);
        co_return;
    }
    if (!services_.counts)
        co_return;
    // No mailbox shows it: the counters are read again from the server through their
    // provider, so that the "mail" badge and the plan flags follow the answer.
    std::shared_ptr<MailRepository> repository = services_.repository;
    const bool preferred = repository->preferCache();
    // Must be set before value() below, which starts the request. The local repository pointer
    // allows the setting to be restored even if this object is deleted during the wait.
    repository->setPreferCache(false);
    services_.counts->invalidate(workspaceId);
    try {
        co_await services_.counts->value(workspaceId);
    } catch (...) {
        // The counters provider keeps its failure for the next reader.
    }
    // Reached after success and failure alike, because the exception was swallowed above.
    repository->setPreferCache(preferred);
}

const Provider<MailServices> mailServicesProvider{
    QStringLiteral("mailServicesProvider"),
    [](ProviderContainer &) -> std::shared_ptr<MailServices> {
        throw std::logic_error("mailServicesProvider was read without the start's override");
    }};

const Provider<MailNotifiers> mailNotifiersProvider{
    QStringLiteral("mailNotifiersProvider"), [](ProviderContainer &c) {
        // The services are copied into the object, so the override has to be in place before this
        // first read.
        return std::make_shared<MailNotifiers>(c.read(mailServicesProvider));
    }};

const Provider<MailPlanStatusNotifier> mailPlanStatusProvider{
    QStringLiteral("mailPlanStatusProvider"),
    [](ProviderContainer &) { return std::make_shared<MailPlanStatusNotifier>(); }};

} // namespace vesk
