#pragma once

#include "letter_detail_state.h"
#include "mail/data/letter_send_request.h"
#include "mailbox_notifier.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

namespace vesk {

// One opened letter of a workspace. It shows the stored copy at once (a turn later when it is
// read from the disk), loads the letter with
// its thread from the network, carries out the user's actions on it (archive, unarchive, mark
// unread, paraf, label) and keeps the mailbox and the counters in step afterwards. Every load,
// action and the disposal move a generation counter; an answer that arrives after it moved is
// dropped.
class LetterDetailNotifier : public QObject
{
    Q_OBJECT

public:
    // reloadMailbox: the workspace's MailboxNotifier::loadMailbox with its defaults.
    LetterDetailNotifier(QString workspaceId, QString letterId, MailServices services,
                         std::function<QCoro::Task<>()> reloadMailbox, QObject *parent = nullptr);
    ~LetterDetailNotifier() override;

    const QString &workspaceId() const { return workspaceId_; }
    const QString &letterId() const { return letterId_; }
    const LetterDetailState &state() const { return state_; }
    bool suppressesReload() const { return suppressReload_; }

    QCoro::Task<> load(bool force = false, bool preferCache = false);
    // action: "label" (with the label name) or a recipient action word ("archive",
    // "unarchive", "unread", "paraf" with its note). True when it was sent.
    QCoro::Task<bool> performAction(LetterRecord record, QString action, QString note = {},
                                    QString label = {});
    // The view was shown (again): an earlier "unread" is forgotten and the letter reloads when
    // nothing else runs.
    QCoro::Task<> onThreadUpdate();
    // Posts a reply to a letter of the loaded thread and reloads the letter. False when it was
    // not sent (a reply or action already running, no loaded thread holding the parent, a
    // failed check or request, whose text lands in the state's error) or when a newer load
    // overtook it.
    QCoro::Task<bool> sendReply(LetterSendRequest request);
    void dispose();

Q_SIGNALS:
    void stateChanged();

private:
    void publish(LetterDetailState state);
    // After a restart the stored copy is not in memory yet: it is read off the GUI thread and
    // shown when it lands, unless a letter is shown by then (a newer answer).
    QCoro::Task<> showStoredLetter();

    QString workspaceId_;
    QString letterId_;
    MailServices services_;
    std::function<QCoro::Task<>()> reloadMailbox_;
    LetterDetailState state_;
    int loadGeneration_ = 0;
    bool suppressReload_ = false;
    bool disposed_ = false;
};

} // namespace vesk
