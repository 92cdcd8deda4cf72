#pragma once

#include "letter_composer_model.h"
#include "letter_view_model.h"
#include "mail_screen_services.h"
#include "mailbox_screen_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// The window's way into the mail screens: it makes the mailbox screen of a workspace and the
// letter view of a letter (each owned by the view that asked for it), and tells the page what
// it may show: the current workspace, whether mail is blocked for it, and its unread count for
// the header. The window's start makes one over its shell.
class MailScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window's start")
    // Empty without a current workspace.
    Q_PROPERTY(QString workspaceId READ workspaceId NOTIFY changed)
    // Mail may not be shown for the current workspace (no "can_mail", or its plan inactive).
    Q_PROPERTY(bool blocked READ blocked NOTIFY changed)

public:
    explicit MailScreens(MailScreenServices services, QObject *parent = nullptr);

    QString workspaceId() const;
    bool blocked() const;
    const MailScreenServices &services() const { return services_; }

    Q_INVOKABLE vesk::MailboxScreenModel *newMailbox(const QString &workspaceId, QObject *owner);
    Q_INVOKABLE vesk::LetterViewModel *newLetterView(const QString &workspaceId,
                                                     const QString &letterId, QObject *owner);
    // The page's gate: after the frame, off to "/ai" with "sidebar.coming_soon", unless the
    // page has gone by then (another route already replaced it).
    Q_INVOKABLE void leaveBlockedPage(QObject *page);
    // The "inbox_unread" counter of the workspace's mailbox (0 before it is loaded).
    Q_INVOKABLE int unreadCount(const QString &workspaceId) const;
    // The dialog identifier of a letter.
    Q_INVOKABLE QString letterDialogId(const QString &workspaceId, const QString &letterId) const
    {
        return QStringLiteral("letter_detail_") + workspaceId + QLatin1Char('_') + letterId;
    }
    // The six preset labels: {key, title, color}.
    Q_INVOKABLE QVariantList labelPresets() const;
    Q_INVOKABLE QStringList selectedLabelKeys(const QString &currentLabel) const;
    // The label a picked preset sends: its name, or "" when it is the current label (removed);
    // null for an unknown key.
    Q_INVOKABLE QVariant pickedLabel(const QString &presetKey, const QString &currentLabel) const;
    // The composer of a new letter (mode "create", no letter) or of a forward (mode "forward"
    // with the letter's id, subject and sender's name), over the draft of that workspace, mode
    // and letter; owned by the dialog that asked for it.
    Q_INVOKABLE vesk::LetterComposerModel *newComposer(const QString &workspaceId,
                                                       const QString &mode, const QString &letterId,
                                                       const QString &letterSubject,
                                                       const QString &letterSender, QObject *owner);
    // The dialog identifier of a composer.
    Q_INVOKABLE QString composerDialogId(const QString &workspaceId, const QString &mode,
                                         const QString &letterId) const;

    // The shell's state changed: when its current workspace or the gate did, the page follows.
    void shellChanged();

Q_SIGNALS:
    void changed();

private:
    MailScreenServices services_;
    QString lastWorkspaceId_;
    bool lastBlocked_ = false;
};

} // namespace vesk
