/*
 * Drives the view of one letter: it turns the state held by LetterDetailNotifier into values to
 * show and sends the user's actions back through it. Each stateChanged of the notifier refreshes
 * the thread and the body before the view's own signals go out, so what a listener reads then
 * matches the new state, except for long content that is still being prepared on another thread.
 * Actions and replies are coroutines that can outlive the view, so they hold a QPointer wherever
 * they touch members after waiting. start() is called after construction to open the socket, whose
 * events reload the letter or show a toast.
 */
#include "letter_view_model.h"

#include "core/locale/bidi_text.h"

#include "letter_actions.h"
#include "mailbox_screen_model.h"

#include "ai/data/prompt_field_editor.h"
#include "core/locale/long_text.h"
#include "core/network/connectivity_service.h"
#include "core/storage/off_thread.h"
#include "mail/data/letter_html.h"
#include "mail/data/letters_socket_service.h"
#include "mail/data/mail_labels.h"
#include "mail/letter_detail_notifier.h"
#include "mail/mail_notifiers.h"
#include "ui_kit/input/rich_text_links.h"
#include "ui_kit/looks/text_line_height.h"
#include "ui_kit/theme/app_colors.h"

namespace vesk {

namespace {

// Runs a task without waiting for it. The task is a parameter of the inner coroutine, so it lives
// in that coroutine's frame until it ends; a lambda capture would die with the temporary lambda at
// the first suspension.
void detach(QCoro::Task<> task)
{
    [](QCoro::Task<> running) -> QCoro::Task<> { co_await std::move(running); }(std::move(task));
}

// The same for tasks with a result, which is dropped here. Whatever must follow from the result
// has to happen inside the task, as in markUnreadTask.
void detachBool(QCoro::Task<bool> task)
{
    [](QCoro::Task<bool> running) -> QCoro::Task<> {
        co_await std::move(running);
    }(std::move(task));
}

// Rich text of this size lays out at once, in the view and again for its height.
constexpr qsizetype kShownLetterHtmlChars = 16 * kShownTextChars;
// A body up to this size is cleaned where it is needed: that takes well under a millisecond.
constexpr qsizetype kInlineBodyChars = 16 * 1024;

// The body as the view shows it: cleaned and isolated, or for a body too long to lay out as
// rich text, the beginning of its text, each line isolated as a paragraph of the whole would be.
QString shownLetterBody(const QString &body)
{
    // The limit is on the markup's length, not on the visible text. bodyCut() tests the same
    // limit, and the two must stay alike for it to report truly that only a beginning is shown.
    if (!isTextCut(body, kShownLetterHtmlChars))
        return isolatedLetterHtml(body);
    QStringList lines = shownTextBeginning(letterHtmlToText(body)).split(u'\n');
    // The text is plain by now but is shown as rich text, so it is escaped again; otherwise a "<"
    // the sender wrote would be read as the start of a tag.
    for (QString &line : lines)
        line = isolatedText(line).toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

} // namespace

// Connects to the notifier, gives the thread model its key and the current user, and only then
// fills in the thread and body, so the first messages are set on a model that already knows whose
// they are.
LetterViewModel::LetterViewModel(QString workspaceId, QString letterId, MailScreenServices services,
                                 QObject *parent)
    : QObject(parent), workspaceId_(std::move(workspaceId)), letterId_(std::move(letterId)),
      services_(std::move(services))
{
    notifier_ = &services_.notifiers->letterDetail(workspaceId_, letterId_);
    // The thread and body come first, since listeners read them on stateChanged. replyChanged
    // follows because whether a reply can be sent depends on this state too: sendReplyTask refuses
    // during an update or without a letter.
    connect(notifier_, &LetterDetailNotifier::stateChanged, this, [this] {
        rebuildThread();
        prepareBody();
        Q_EMIT stateChanged();
        Q_EMIT replyChanged();
    });
    thread_.setThreadKey(QStringLiteral("letter_") + letterId_);
    if (services_.connectivity)
        connect(services_.connectivity, &ConnectivityService::isOfflineChanged, this,
                &LetterViewModel::replyChanged);
    if (services_.currentUser)
        if (const std::optional<MailCurrentUser> user = services_.currentUser()) {
            thread_.setCurrentUserId(user->id);
            thread_.setCurrentUser(user->displayName, user->avatar);
        }
    // Takes up what the notifier holds already, without waiting for its next change.
    rebuildThread();
    prepareBody();
}

bool LetterViewModel::offline() const
{
    return services_.connectivity && services_.connectivity->isOffline();
}

// socket_ is set only once start() has run, so a view that was never started has nothing to
// dispose of.
LetterViewModel::~LetterViewModel()
{
    if (socket_)
        socket_->dispose();
}

LetterDetailNotifier &LetterViewModel::notifier() const
{
    return *notifier_;
}

// Once socket_ is set, a further call does nothing, so there is one socket for each view.
void LetterViewModel::start()
{
    if (socket_ || !notifier_)
        return;
    detach(notifier_->onThreadUpdate());
    // The callbacks are held by the socket service and may be called late; the QPointer turns null
    // when the view is destroyed, and they then do nothing.
    QPointer<LetterViewModel> self(this);
    socket_ = std::make_unique<LettersSocketService>(
        services_.sockets, letterId_,
        [self] {
            if (self && self->notifier_)
                detach(self->notifier_->load());
        },
        [self](int code) {
            if (self)
                self->toast(LettersSocketService::refusalMessageKey(code), ColorRole::Warning);
        });
    detach(socket_->connect());
}

void LetterViewModel::toast(const QString &text, int role) const
{
    if (services_.toast)
        services_.toast(text, role);
}

// The pointer leads into the notifier's state and is null until that holds a letter. Ask for it
// again after anything that can change the state, a co_await above all, instead of keeping it. A
// non-null result also proves that notifier_ is set, which the actions below rely on.
const LetterRecord *LetterViewModel::record() const
{
    if (!notifier_ || !notifier_->state().letter)
        return nullptr;
    return &notifier_->state().letter->letter;
}

void LetterViewModel::rebuildThread()
{
    const std::optional<LetterDetail> detail =
        notifier_ ? notifier_->state().letter : std::optional<LetterDetail>();
    // Most changes of the letter's state (loading, an action under way) leave its thread as it
    // was; an unchanged thread compares equal at once, its lists being the same shared ones.
    if (detail == threadOf_)
        return;
    // Set before any work starts, because showThreadWhenReady compares it with its own letter to
    // see whether its result is still wanted.
    threadOf_ = detail;
    if (!detail)
        thread_.setMessages({});
    else if (threadTextChars(*detail) <= kInlineBodyChars)
        thread_.setMessages(threadToChatMessages(*detail));
    else
        detach(showThreadWhenReady(*detail));
}

// The letter is taken by value, since the caller's reference need not last past the first
// suspension.
QCoro::Task<> LetterViewModel::showThreadWhenReady(LetterDetail detail)
{
    QPointer<LetterViewModel> self(this);
    auto making = runOffThread([detail] { return threadToChatMessages(detail); });
    const QList<ChatMessageModel> messages = co_await std::move(making);
    // The view closed, or the thread changed again meanwhile: that one shows instead.
    if (!self || threadOf_ != detail)
        co_return;
    thread_.setMessages(messages);
}

bool LetterViewModel::isLoading() const
{
    return notifier_ && notifier_->state().isLoading;
}

bool LetterViewModel::isUpdating() const
{
    return notifier_ && notifier_->state().isUpdating;
}

bool LetterViewModel::isRefreshing() const
{
    return notifier_ && notifier_->state().isRefreshing;
}

bool LetterViewModel::hasLetter() const
{
    return record() != nullptr;
}

// An error that starts with "mail." is a message key and is translated if a translator is given;
// any other text is shown as it came.
QString LetterViewModel::errorText() const
{
    if (!notifier_ || !notifier_->state().error)
        return {};
    const QString &error = *notifier_->state().error;
    return error.startsWith(QLatin1String("mail.")) && services_.translate
               ? services_.translate(error)
               : error;
}

QString LetterViewModel::subject() const
{
    return record() ? record()->subject : QString();
}

QString LetterViewModel::shownSubject() const
{
    return isolatedText(subject());
}

QString LetterViewModel::shownSenderName() const
{
    return isolatedText(senderName());
}

// Keeps shownBody_ in step with the letter's body. bodyOf_ is the body last asked for, not the one
// shown: for a long body the previous text stays in shownBody_ until the new one is ready.
void LetterViewModel::prepareBody()
{
    const QString body = record() ? record()->body : QString();
    if (body == bodyOf_)
        return;
    bodyOf_ = body;
    if (body.size() <= kInlineBodyChars) {
        // Nothing is emitted here, since the notifier's handler emits stateChanged right after
        // this returns.
        shownBody_ = shownLetterBody(body);
        return;
    }
    detach(showBodyWhenReady(body));
}

QCoro::Task<> LetterViewModel::showBodyWhenReady(QString body)
{
    QPointer<LetterViewModel> self(this);
    auto making = runOffThread([body] { return shownLetterBody(body); });
    const QString shown = co_await std::move(making);
    // The view closed, or the letter's body changed again meanwhile: that one shows instead.
    if (!self || bodyOf_ != body)
        co_return;
    shownBody_ = shown;
    // The stateChanged for this letter went out before the text was ready, so it takes a second
    // one for the view to read bodyHtml() again.
    Q_EMIT stateChanged();
}

QString LetterViewModel::bodyHtml() const
{
    return shownBody_;
}

bool LetterViewModel::bodyCut() const
{
    return record() && isTextCut(record()->body, kShownLetterHtmlChars);
}

// Converts the whole body at each call, without the cut, and keeps no copy.
QString LetterViewModel::wholeBodyText() const
{
    return record() ? letterHtmlToText(record()->body) : QString();
}

QString LetterViewModel::senderName() const
{
    return record() ? record()->sender.displayName : QString();
}

QString LetterViewModel::senderAvatar() const
{
    return record() ? record()->sender.avatar : QString();
}

QString LetterViewModel::dateText() const
{
    const LetterRecord *letter = record();
    if (!letter)
        return {};
    // Without a dateFormat service the default format is used, and a letter with no sent time
    // shows the current time.
    const AppDateFormat format = services_.dateFormat ? services_.dateFormat() : AppDateFormat{};
    return formatAppDate(
        letter->sentAt ? letter->sentAt->toLocalTime() : QDateTime::currentDateTime(), format);
}

QVariantList LetterViewModel::attachments() const
{
    QVariantList list;
    if (!record())
        return list;
    // The shared attachment view opens and downloads them, resolving addresses against the
    // backend like every other attachment. The details panel lists them all as files: the
    // letter's pictures are shown in full only when opened.
    for (const LetterAttachment &attachment : record()->attachments) {
        ChatAttachmentModel model = chatAttachmentFromLetterAttachment(attachment);
        model.kind = ChatAttachmentKindModel::file;
        list.append(model.toJson().toVariantMap());
    }
    return list;
}

void LetterViewModel::spaceBodyLines(QQuickTextDocument *document) const
{
    static constexpr double kBodyLineHeight = 1.8;
    applyProportionalLineHeight(document ? document->textDocument() : nullptr, kBodyLineHeight);
}

QString LetterViewModel::labelText() const
{
    return record() ? letterCurrentLabel(*record()) : QString();
}

// A label that mailLabelFor does not know has no colour, though labelText() still gives its text.
QString LetterViewModel::labelColor() const
{
    const std::optional<TaskLabel> label = mailLabelFor(labelText());
    return label ? label->color : QString();
}

// The entries depend on isPrinting_ as well as on the letter, which is why print() emits
// stateChanged each time it changes the flag.
QVariantList LetterViewModel::toolbar() const
{
    QVariantList list;
    if (!record())
        return list;
    for (const LetterActionEntry &entry :
         letterToolbarEntries(*record(), isUpdating(), isPrinting_))
        list.append(QVariantMap{{QStringLiteral("action"), entry.action},
                                {QStringLiteral("labelKey"), entry.labelKey},
                                {QStringLiteral("icon"), entry.icon},
                                {QStringLiteral("enabled"), entry.enabled}});
    return list;
}

QVariantList LetterViewModel::recipients() const
{
    QVariantList list;
    if (!record())
        return list;
    for (const LetterRecipient &recipient : record()->recipients)
        list.append(
            QVariantMap{{QStringLiteral("name"), isolatedText(recipient.person.displayName)},
                        {QStringLiteral("initial"), recipient.person.initial},
                        {QStringLiteral("avatar"), recipient.person.avatar},
                        {QStringLiteral("role"), recipient.person.role}});
    return list;
}

void LetterViewModel::reload()
{
    if (notifier_)
        detach(notifier_->load());
}

// An empty id means that nothing was sent, and the letter is left as it is.
void LetterViewModel::forwardClosed(const QString &sentLetterId)
{
    if (!sentLetterId.isEmpty())
        reload();
}

// The note is taken by value because recordParaf returns while the task may still be running, and
// the string it was given may be gone by then.
QCoro::Task<bool> LetterViewModel::recordParafTask(QString note)
{
    if (!record())
        co_return false;
    co_return co_await notifier_->performAction(*record(), QStringLiteral("paraf"), note);
}

void LetterViewModel::recordParaf(const QString &note)
{
    detachBool(recordParafTask(note));
}

QString LetterViewModel::labelToEdit() const
{
    return record() ? letterLabelToEdit(*record()) : QString();
}

QStringList LetterViewModel::selectedLabelKeys() const
{
    // The namespace is needed: inside the class the plain name would find this method, not the
    // free function.
    return vesk::selectedLabelKeys(labelToEdit());
}

QVariant LetterViewModel::pickedLabel(const QString &presetKey) const
{
    const std::optional<QString> value = pickedLabelValue(presetKey, labelToEdit());
    // No value becomes an invalid QVariant, which a caller can tell from a valid but empty label.
    return value ? QVariant(*value) : QVariant();
}

QCoro::Task<bool> LetterViewModel::changeLabelTask(QString label)
{
    if (!record())
        co_return false;
    // The third argument is the note, as in recordParafTask, and is left empty here; the label is
    // the fourth.
    co_return co_await notifier_->performAction(*record(), QStringLiteral("label"), {}, label);
}

void LetterViewModel::changeLabel(const QString &label)
{
    detachBool(changeLabelTask(label));
}

// Closes the view once the letter is marked unread. If the action fails the view stays open; if
// the view was closed meanwhile, the result is still returned but no member is touched.
QCoro::Task<bool> LetterViewModel::markUnreadTask()
{
    if (!record())
        co_return false;
    QPointer<LetterViewModel> self(this);
    const bool done = co_await notifier_->performAction(*record(), QStringLiteral("unread"));
    if (done && self) {
        // Set before the signal, so that a change of workspace during the closing does not ask to
        // close a second time.
        closing_ = true;
        Q_EMIT closeRequested();
    }
    co_return done;
}

void LetterViewModel::markUnread()
{
    detachBool(markUnreadTask());
}

// Being archived is kept on the user's own recipient entry, so a letter without one cannot be
// archived from here. Unlike marking unread, this leaves the view open.
QCoro::Task<bool> LetterViewModel::toggleArchiveTask()
{
    const LetterRecord *letter = record();
    if (!letter || !letter->myRecipient)
        co_return false;
    // The action is the opposite of the present state: an archived letter gets "unarchive", any
    // other "archive".
    const QString action =
        letter->myRecipient->isArchived ? QStringLiteral("unarchive") : QStringLiteral("archive");
    const bool done = co_await notifier_->performAction(*letter, action);
    co_return done;
}

void LetterViewModel::toggleArchive()
{
    detachBool(toggleArchiveTask());
}

// A call during a running print is ignored. The flag is raised and announced before printing and
// lowered and announced after it, so the toolbar follows both changes.
void LetterViewModel::print()
{
    const LetterRecord *letter = record();
    if (isPrinting_ || !letter)
        return;
    isPrinting_ = true;
    Q_EMIT stateChanged();
    QList<LetterRecord> correspondence;
    // The letter is handed over on its own, so its entry in the thread is left out; otherwise it
    // would be passed twice.
    for (const LetterRecord &entry : notifier_->state().letter->thread)
        if (entry.id != letter->id)
            correspondence.append(entry);
    printLetterWithLabels(services_, *letter, correspondence);
    isPrinting_ = false;
    Q_EMIT stateChanged();
}

void LetterViewModel::showViewers()
{
    if (!record())
        return;
    const AppDateFormat format = services_.dateFormat ? services_.dateFormat() : AppDateFormat{};
    // The empty title marks the plain list of viewers; showRecipients uses the same signal with a
    // title of its own.
    Q_EMIT viewersRequested(letterViewerEntries(record()->viewers, format), QString());
}

void LetterViewModel::showRecipients(const QString &title)
{
    if (!record())
        return;
    QList<LetterViewer> people;
    // Recipients are wrapped as viewers with no value in the optional field, so that one list of
    // people serves both.
    for (const LetterRecipient &recipient : record()->recipients)
        people.append({recipient.person, std::nullopt});
    const AppDateFormat format = services_.dateFormat ? services_.dateFormat() : AppDateFormat{};
    Q_EMIT viewersRequested(letterViewerEntries(people, format), title);
}

void LetterViewModel::forward()
{
    if (record())
        Q_EMIT forwardRequested(subject(), senderName());
}

bool LetterViewModel::openLink(const QString &link)
{
    // The kit's one rule for links in content: what a letter may open is what a message may.
    const RichTextLinks links(
        mediaUrlResolverFor(services_.backendAddress ? services_.backendAddress() : QString()), {});
    const QUrl target = links.openableAddress(link);
    // An empty target means that the rule above does not let this link be opened. False is
    // returned for that and also when there is no service to open it.
    if (target.isEmpty() || !services_.openUrl)
        return false;
    return services_.openUrl(target);
}

void LetterViewModel::workspaceChanged(const QString &workspaceId)
{
    // closing_ lets the close request out once, however often the workspace changes afterwards.
    if (workspaceId != workspaceId_ && !closing_) {
        closing_ = true;
        Q_EMIT closeRequested();
    }
}

void LetterViewModel::setDraftText(const QString &text)
{
    if (text == draftText_)
        return;
    draftText_ = text;
    Q_EMIT replyChanged();
}

QString LetterViewModel::replyTargetName() const
{
    return replyTarget_ && replyTarget_->sender
               ? isolatedText(replyTarget_->sender->displayNameText)
               : QString();
}

QString LetterViewModel::replyTargetText() const
{
    return replyTarget_ ? isolatedText(replyTarget_->body) : QString();
}

QVariantMap LetterViewModel::replyTargetMessage() const
{
    return replyTarget_ ? replyTarget_->toJson().toVariantMap() : QVariantMap();
}

QStringList LetterViewModel::stagedNames() const
{
    QStringList names;
    for (const AiPromptAttachment &file : staged_)
        names << file.name;
    return names;
}

QVariantList LetterViewModel::stagedAttachments() const
{
    return promptAttachmentValues(staged_);
}

// Copies the message, so the target outlasts a rebuilt thread. An unknown id keeps the present
// target. The letter itself is not among these messages; it is answered by having no target.
void LetterViewModel::setReplyTarget(const QString &messageId)
{
    for (const ChatMessageModel &message : thread_.messages())
        if (message.id == messageId) {
            replyTarget_ = message;
            Q_EMIT replyChanged();
            return;
        }
}

void LetterViewModel::setReplyTargetRow(int row)
{
    // The row is checked against the model first, then its key is looked up like any message id.
    if (row < 0 || row >= thread_.rowCount())
        return;
    setReplyTarget(thread_.row(row).key);
}

void LetterViewModel::clearReplyTarget()
{
    replyTarget_.reset();
    Q_EMIT replyChanged();
}

void LetterViewModel::stageAttachment(const QVariant &attachment)
{
    // The reader works on lists, so the single value is wrapped in one; an empty result means it
    // was no attachment, and nothing is staged.
    const QList<AiPromptAttachment> read = promptAttachmentsFromValues({attachment});
    if (read.isEmpty())
        return;
    staged_.append(read.first());
    Q_EMIT replyChanged();
}

void LetterViewModel::unstageAttachment(const QVariant &attachment)
{
    const QList<AiPromptAttachment> read = promptAttachmentsFromValues({attachment});
    if (read.isEmpty())
        return;
    const QString id = read.first().id;
    // Files are matched by id alone, and replyChanged is emitted only if one was really removed.
    if (staged_.removeIf([&id](const AiPromptAttachment &file) { return file.id == id; }) == 0)
        return;
    Q_EMIT replyChanged();
}

void LetterViewModel::sendReply()
{
    detach(sendReplyTask());
}

// Sends a copy of the draft taken at the start, so the user can go on typing and staging files
// meanwhile. Afterwards only what was sent is cleared; on failure the text, target and files all
// stay for another try.
QCoro::Task<> LetterViewModel::sendReplyTask()
{
    if (isSending_ || isUpdating() || !record())
        co_return;
    // Files without text are enough for a reply, and blanks alone are not. The trimming is only
    // for this test: the text is sent as typed.
    if (draftText_.trimmed().isEmpty() && staged_.isEmpty())
        co_return;
    const QString typed = draftText_;
    // Without a chosen target the reply answers the letter itself.
    const QString parentId = replyTarget_ ? replyTarget_->id : record()->id;
    const QList<AiPromptAttachment> files = staged_;
    // Raised before the first co_await, so a second call during the sending returns at the top and
    // does not send the same draft twice.
    isSending_ = true;
    Q_EMIT replyChanged();

    QPointer<LetterViewModel> self(this);
    QList<StagedReplyFile> readable;
    for (const AiPromptAttachment &file : files)
        readable.append(stagedReplyFile(file));
    const std::optional<QList<LetterDraftAttachment>> attachments = replyDraftAttachments(readable);
    // Nothing is sent if one file is unusable. The code still runs on to the end, where isSending_
    // is lowered again.
    if (!attachments) {
        toast(QStringLiteral("mail.file_unavailable"), ColorRole::Error);
    } else {
        const bool sent =
            co_await notifier_->sendReply(letterReplyRequest(typed, parentId, *attachments));
        // The view may have been destroyed during the wait, so no member may be read before this
        // test.
        if (!self)
            co_return;
        if (sent) {
            // Text changed during the sending is kept whole: if "Yes" was sent and the field now
            // holds "Yes, but later", it stays.
            if (draftText_ == typed)
                draftText_.clear();
            if (replyTarget_ && replyTarget_->id == parentId)
                replyTarget_.reset();
            QList<AiPromptAttachment> left;
            // Keeps the files staged during the sending: with a and b sent and c added since, only
            // c is left.
            for (const AiPromptAttachment &file : std::as_const(staged_))
                if (!files.contains(file))
                    left.append(file);
            staged_ = left;
            Q_EMIT replySent();
        } else if (notifier_ && notifier_->state().error) {
            toast(*notifier_->state().error, ColorRole::Error);
        }
    }
    // Reached after success, failure and an unusable file alike; otherwise the composer would
    // refuse further replies.
    isSending_ = false;
    Q_EMIT replyChanged();
}

} // namespace vesk
