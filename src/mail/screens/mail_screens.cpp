/*
 * Makes the mailbox, letter and composer models for the mail page and works out whether mail is
 * blocked for the current workspace. Workspace and gate are computed afresh on each call; only the
 * last seen pair is stored, so that shellChanged() can tell a real change from noise. Plan status
 * updates and outside calls both arrive at shellChanged(), which resets the drafts where needed
 * and then emits changed(). Letter and composer models listen to that signal to learn of a
 * workspace switch.
 */
#include "mail_screens.h"

#include "letter_actions.h"

#include "core/storage/local_cache_service.h"
#include "mail/data/mail_labels.h"
#include "mail/mail_notifiers.h"
#include "mail/mail_plan_status_notifier.h"
#include "ui_kit/theme/app_colors.h"

#include <QPointer>
#include <QTimer>

namespace vesk {

MailScreens::MailScreens(MailScreenServices services, QObject *parent)
    : QObject(parent), services_(std::move(services))
{
    // The starting pair is recorded before the connection is made, so that the first signal counts
    // only if it differs from what the page could already read.
    lastWorkspaceId_ = workspaceId();
    lastBlocked_ = blocked();
    if (services_.planStatus)
        connect(services_.planStatus, &MailPlanStatusNotifier::stateChanged, this,
                &MailScreens::shellChanged);
}

QString MailScreens::workspaceId() const
{
    const std::optional<MailWorkspaceAccess> workspace =
        services_.currentWorkspace ? services_.currentWorkspace() : std::nullopt;
    return workspace ? workspace->id : QString();
}

// The checks run from general to specific: no workspace is not blocked, a workspace without mail
// rights is blocked whatever its plan, and only then does the plan decide. In both plan sources
// true means inactive.
bool MailScreens::blocked() const
{
    const std::optional<MailWorkspaceAccess> workspace =
        services_.currentWorkspace ? services_.currentWorkspace() : std::nullopt;
    if (!workspace)
        return false;
    if (!workspace->canMail)
        return true;
    // The live flag wins over the stored copy. If the map holds false for a workspace and the
    // cache still says true, the result is false; the cache answers only while the map has no
    // entry.
    const QMap<QString, bool> &plans = services_.planStatus->state();
    return plans.contains(workspace->id) ? plans.value(workspace->id)
                                         : services_.cache->mailPlanStatus(workspace->id);
}

MailboxScreenModel *MailScreens::newMailbox(const QString &workspaceId, QObject *owner)
{
    auto *model = new MailboxScreenModel(workspaceId, services_, owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

LetterViewModel *MailScreens::newLetterView(const QString &workspaceId, const QString &letterId,
                                            QObject *owner)
{
    auto *model = new LetterViewModel(workspaceId, letterId, services_, owner);
    // The owner, as parent, deletes the model; the explicit ownership keeps the QML engine's
    // garbage collector from doing so as well.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    // With the model as the context object, the connection ends when the view's owner deletes the
    // model.
    connect(this, &MailScreens::changed, model,
            [this, model] { model->workspaceChanged(this->workspaceId()); });
    return model;
}

void MailScreens::leaveBlockedPage(QObject *page)
{
    if (!page)
        return;
    // The page is the timer's context: one destroyed before the frame ends takes the
    // navigation with it, so a later route is never overridden.
    QTimer::singleShot(0, page, [self = QPointer<MailScreens>(this)] {
        if (!self)
            return;
        if (self->services_.navigate)
            self->services_.navigate(QStringLiteral("/ai"));
        if (self->services_.toast)
            self->services_.toast(QStringLiteral("sidebar.coming_soon"), ColorRole::Info);
    });
}

int MailScreens::unreadCount(const QString &workspaceId) const
{
    if (workspaceId.isEmpty() || !services_.notifiers->hasMailbox(workspaceId))
        return 0;
    return int(services_.notifiers->mailbox(workspaceId).state().counts.inboxUnread);
}

QVariantList MailScreens::labelPresets() const
{
    QVariantList presets;
    for (const TaskLabel &label : mailLabels())
        presets.append(QVariantMap{{QStringLiteral("key"), label.id},
                                   {QStringLiteral("title"), label.title},
                                   {QStringLiteral("color"), label.color}});
    return presets;
}

QStringList MailScreens::selectedLabelKeys(const QString &currentLabel) const
{
    return vesk::selectedLabelKeys(currentLabel);
}

QVariant MailScreens::pickedLabel(const QString &presetKey, const QString &currentLabel) const
{
    const std::optional<QString> value = pickedLabelValue(presetKey, currentLabel);
    // An empty string is a real answer here, meaning removal, so a missing value has to stay an
    // invalid QVariant instead of becoming an empty string.
    return value ? QVariant(*value) : QVariant();
}

namespace {

// Both newComposer() and composerDialogId() build their key here, so a dialog's identifier matches
// the draft it edits. A mode other than "forward" or "reply" counts as create.
LetterComposerKey composerKey(const QString &workspaceId, const QString &mode,
                              const QString &letterId)
{
    LetterComposerKey key{workspaceId, LetterComposeModeModel::create, std::nullopt};
    if (mode == QLatin1String("forward"))
        key.mode = LetterComposeModeModel::forward;
    else if (mode == QLatin1String("reply"))
        key.mode = LetterComposeModeModel::reply;
    // A new letter drops a stray id: create with letter "42" gives the same key, and so the same
    // draft, as create with no letter.
    if (key.mode != LetterComposeModeModel::create && !letterId.isEmpty())
        key.letterId = letterId;
    return key;
}

} // namespace

LetterComposerModel *MailScreens::newComposer(const QString &workspaceId, const QString &mode,
                                              const QString &letterId, const QString &letterSubject,
                                              const QString &letterSender, QObject *owner)
{
    auto *model = new LetterComposerModel(composerKey(workspaceId, mode, letterId), letterSubject,
                                          letterSender, services_, owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    connect(this, &MailScreens::changed, model,
            [this, model] { model->workspaceChanged(this->workspaceId()); });
    return model;
}

QString MailScreens::composerDialogId(const QString &workspaceId, const QString &mode,
                                      const QString &letterId) const
{
    return composerKey(workspaceId, mode, letterId).dialogId();
}

void MailScreens::shellChanged()
{
    // Only a new workspace or gate counts: the page remakes its mailbox on every change.
    const QString current = workspaceId();
    const bool isBlocked = blocked();
    if (current == lastWorkspaceId_ && isBlocked == lastBlocked_)
        return;
    // Every draft starts over in another workspace.
    if (current != lastWorkspaceId_ && services_.notifiers)
        services_.notifiers->workspaceChanged();
    // Both values are stored before the signal, so a receiver that leads back into this method
    // finds nothing new and the signal is not repeated.
    lastWorkspaceId_ = current;
    lastBlocked_ = isBlocked;
    Q_EMIT changed();
}

} // namespace vesk
