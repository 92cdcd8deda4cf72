/*
 * Keeps the state behind the left panel of a task's detail: the comment thread and its composer,
 * the grouped files and the activity history. All of it derives from the one task given to
 * setInput, joined with the notifier's state and the shell's user and projects. A change in any of
 * these rebuilds the file and activity lists, which are announced only when their content differs.
 * Sending a comment is a coroutine, so it works on copies and checks after waiting that the panel
 * still exists and shows the same task.
 */
#include "task_detail_left_panel_state.h"

#include "chat/screens/page/chat_upload_staging.h"
#include "chat/screens/thread/chat_message_list_model.h"
#include "core/i18n/translation_service.h"
#include "core/locale/bidi_text.h"
#include "core/network/connectivity_service.h"
#include "task_activity_timeline.h"
#include "task_detail_notifier.h"
#include "task_detail_shell_access.h"
#include "task_detail_texts.h"
#include "ui_kit/theme/app_colors.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace vesk {

namespace {

// Whole minutes of the day, split into hours and minutes: 32,700,000,000 microseconds make 545
// minutes, shown as "09:05". No conversion to local time takes place here.
QString hourMinute(const Timestamp &time)
{
    const qint64 minutes = time.microsOfDay() / 60'000'000;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// A day header's date: the timestamp's own calendar day, at noon so that no zone moves it.
QDateTime dayOf(const QDate &date)
{
    return QDateTime(date, QTime(12, 0));
}

} // namespace

TaskDetailLeftPanelState::TaskDetailLeftPanelState(TaskDetailScreenServices services,
                                                   QObject *parent)
    : QObject(parent), services_(std::move(services)), thread_(new ChatMessageListModel(this))
{
    // One timeout clears the highlight; focusShown starts the timer, not focusAttachment.
    highlightTimer_.setSingleShot(true);
    highlightTimer_.setInterval(kHighlightMs);
    connect(&highlightTimer_, &QTimer::timeout, this, [this] { setHighlighted(QString()); });
    // The notifier's state feeds more than the task: busy reads its isPostingComment and the
    // activity sentences use its columns, so both the composer and the lists have to follow it.
    connect(&services_.notifier, &TaskDetailNotifier::stateChanged, this, [this] {
        Q_EMIT composerChanged();
        updateLists();
        Q_EMIT changed();
    });
    // The own reports show the signed-in user, and follow a new name or picture.
    const auto showUser = [this] {
        // With nobody signed in, the id, name and picture are set to empty strings, which also
        // removes those of an earlier user.
        const std::optional<TaskUser> user = services_.shell.currentUser();
        thread_->setCurrentUserId(user ? user->id : QString());
        thread_->setCurrentUser(user ? user->displayLabel(QString()) : QString(),
                                user ? user->avatarSource().value_or(QString()) : QString());
    };
    // showUser is captured by copy because this handler outlives the constructor. The lists are
    // rebuilt as well, since their "own" flags depend on the user and the activity sentences on
    // the shell's projects.
    connect(&services_.shell, &TaskDetailShellAccess::changed, this, [this, showUser] {
        showUser();
        updateLists();
        Q_EMIT changed();
    });
    showUser();
    if (services_.connectivity)
        connect(services_.connectivity, &ConnectivityService::isOfflineChanged, this,
                &TaskDetailLeftPanelState::composerChanged);
}

bool TaskDetailLeftPanelState::offline() const
{
    // Without a connectivity service the panel counts as online.
    return services_.connectivity && services_.connectivity->isOffline();
}

TaskDetailLeftPanelState::~TaskDetailLeftPanelState() = default;

QString TaskDetailLeftPanelState::translated(const char *key) const
{
    return services_.translations.translate(QString::fromLatin1(key));
}

void TaskDetailLeftPanelState::setInput(const TaskItem &task)
{
    // Only a different task id resets the composer. A newer record of the same task arrives
    // through here too, and must leave the draft, the staged files, the reply and the tab as they
    // are.
    const bool another = !input_ || input_->id != task.id;
    input_ = task;
    if (another) {
        text_.clear();
        staged_.clear();
        replyTarget_.reset();
        // The key changes before refresh hands over the new task's messages, so the thread never
        // gets them under the old key.
        thread_->setThreadKey(QStringLiteral("task_") + task.id);
        if (selectedTab_ != 0) {
            selectedTab_ = 0;
            Q_EMIT tabChanged();
        }
        Q_EMIT composerChanged();
    }
    refresh();
}

void TaskDetailLeftPanelState::refresh()
{
    if (input_)
        thread_->setMessages(
            TaskDetailTexts::taskCommentMessages(*input_, translated("common.user")));
    updateLists();
    Q_EMIT changed();
}

void TaskDetailLeftPanelState::updateLists()
{
    // The lists are built in full and compared with the ones held, so a state change that does not
    // touch them emits no list signal. The new value is stored before its signal, because
    // listeners read it back.
    QVariantList groups = buildFileGroups();
    if (groups != fileGroups_) {
        fileGroups_ = std::move(groups);
        Q_EMIT fileGroupsChanged();
    }
    QVariantList activities = buildActivities();
    if (activities != activities_) {
        activities_ = std::move(activities);
        Q_EMIT activitiesChanged();
    }
}

void TaskDetailLeftPanelState::setHighlighted(const QString &attachmentId)
{
    if (attachmentId == highlighted_)
        return;
    highlighted_ = attachmentId;
    Q_EMIT highlightChanged();
}

void TaskDetailLeftPanelState::setRequestedTab(int tab)
{
    // Tabs run from 0 to 2, and anything else is ignored. Only tabChanged is emitted, so a tab set
    // from outside is not reported back as a selection.
    if (tab >= 0 && tab <= 2 && tab != selectedTab_) {
        selectedTab_ = tab;
        Q_EMIT tabChanged();
    }
}

void TaskDetailLeftPanelState::selectTab(int tab)
{
    setRequestedTab(tab);
    // Reports the tab in force, not the one asked for: selectTab(7) while tab 1 is open emits
    // tabSelected(1).
    Q_EMIT tabSelected(selectedTab_);
}

int TaskDetailLeftPanelState::reportCount() const
{
    if (!input_)
        return 0;
    // Loaded comments take precedence over the stored count: three loaded comments with a
    // commentCount of 5 give 3, and a loaded but empty list gives 0.
    return input_->comments ? int(input_->comments->size()) : int(input_->commentCount);
}

QVariantList TaskDetailLeftPanelState::stagedFileValues() const
{
    QVariantList list;
    for (const AiPromptAttachment &file : staged_)
        list.append(QVariant::fromValue(file));
    return list;
}

QVariantMap TaskDetailLeftPanelState::replyTarget() const
{
    if (!replyTarget_)
        return {};
    // The message is looked up by id at each read, so the quote shows its present content. If it
    // has left the thread, the result is an empty map.
    for (const ChatMessageModel &message : thread_->messages())
        if (message.id == *replyTarget_)
            return message.toJson().toVariantMap();
    return {};
}

bool TaskDetailLeftPanelState::busy() const
{
    // sending_ covers the whole of sendComment, including the preparation of files before the
    // notifier is called; the notifier's flag covers the posting it reports itself.
    return sending_ || services_.notifier.state().isPostingComment;
}

void TaskDetailLeftPanelState::setComposerText(const QString &text)
{
    if (text == text_)
        return;
    text_ = text;
    Q_EMIT composerChanged();
}

void TaskDetailLeftPanelState::addAttachment(const QVariant &attachment)
{
    // A value from QML that does not hold an attachment is dropped without a signal.
    if (attachment.canConvert<AiPromptAttachment>())
        addStagedFile(attachment.value<AiPromptAttachment>());
}

void TaskDetailLeftPanelState::addStagedFile(const AiPromptAttachment &attachment)
{
    staged_.append(attachment);
    Q_EMIT composerChanged();
}

void TaskDetailLeftPanelState::removeAttachment(const QVariant &attachment)
{
    if (!attachment.canConvert<AiPromptAttachment>())
        return;
    const QString id = attachment.value<AiPromptAttachment>().id;
    // Matching is by id, so every staged entry with that id goes.
    staged_.removeIf([&id](const AiPromptAttachment &a) { return a.id == id; });
    Q_EMIT composerChanged();
}

void TaskDetailLeftPanelState::replyTo(const QString &messageId)
{
    // An id that is not in the thread leaves the current reply target unchanged.
    for (const ChatMessageModel &message : thread_->messages())
        if (message.id == messageId) {
            replyTarget_ = messageId;
            Q_EMIT composerChanged();
            return;
        }
}

void TaskDetailLeftPanelState::cancelReply()
{
    replyTarget_.reset();
    Q_EMIT composerChanged();
}

bool TaskDetailLeftPanelState::canDelete(const QString &messageId) const
{
    // The permission comes from the message's own metadata. An unknown message, or one without
    // can_delete, gives false.
    for (const ChatMessageModel &message : thread_->messages())
        if (message.id == messageId)
            return message.metadata.value(QStringLiteral("can_delete")).toBool();
    return false;
}

void TaskDetailLeftPanelState::deleteComment(const QString &messageId)
{
    services_.notifier.deleteComment(messageId);
}

QCoro::Task<> TaskDetailLeftPanelState::sendComment()
{
    // A second call during a send ends here, so one draft is not posted twice.
    if (!input_ || busy())
        co_return;
    if (text_.trimmed().isEmpty() && staged_.isEmpty())
        co_return;
    // The panel can be destroyed while the coroutine waits, so what is needed later is copied into
    // locals now, and members are reached after the wait only once self has been checked.
    QPointer<TaskDetailLeftPanelState> self(this);
    TaskDetailNotifier &notifier = services_.notifier;
    const QString taskId = input_->id;
    const std::optional<QString> replyId = replyTarget_;
    const QList<AiPromptAttachment> files = staged_;
    const QString body = text_;
    sending_ = true;
    Q_EMIT composerChanged();

    // In-memory files go into a private folder of this send, removed when it is over.
    ChatUploadStaging staging(services_.temporaryFolder);
    bool failed = false;
    QStringList paths;
    for (const AiPromptAttachment &file : files) {
        // A file with a real url is passed on by that url. Data urls and files without a url go
        // through their bytes and become files in the staging folder below.
        if (file.url && !file.url->isEmpty() && !file.url->startsWith(QLatin1String("data:"))) {
            paths.append(*file.url);
            continue;
        }
        const std::optional<QByteArray> bytes = file.imageBytes();
        if (!bytes || bytes->isEmpty())
            continue;
        AiPromptAttachment named = file;
        static const QRegularExpression separators(QStringLiteral("[/\\\\:]"));
        // The id prefix keeps two files of the same name apart, and separators are replaced so
        // that the name cannot form a path: id "a1" with name "x/y.png" becomes "a1_x_y.png".
        named.name = file.id + QLatin1Char('_') + file.name;
        named.name.replace(separators, QStringLiteral("_"));
        named.url.reset();
        named.bytes = bytes;
        const std::optional<QString> path = staging.fileFor(named);
        if (!path) {
            // One file that cannot be staged stops the whole send, so the comment is not posted
            // with part of its files.
            failed = true;
            break;
        }
        paths.append(*path);
    }

    // self is tested first, since the other tests read members. The id comparison notices that the
    // panel moved to another task during the wait.
    const auto sameTask = [&]() { return self && self->input_ && self->input_->id == taskId; };
    if (!failed && sameTask() && !notifier.showsTask(taskId)) {
        // The detail holds another task now: nothing is sent and the composer keeps its text.
        if (services_.showToast)
            services_.showToast(translated("tasks.error_task_not_open"), ColorRole::Error);
    } else if (!failed && sameTask()) {
        const bool posted = co_await notifier.postComment(taskId, body, paths, replyId);
        // The draft is cleared only after a successful post, so a failed one can be sent again. If
        // another task is shown by now, its draft must not be wiped.
        if (posted && sameTask()) {
            text_.clear();
            replyTarget_.reset();
            staged_.clear();
            Q_EMIT composerChanged();
            Q_EMIT sent();
        }
    }
    if (failed && sameTask() && services_.showToast)
        services_.showToast(translated("tasks.error_send_comment"), ColorRole::Error);
    // Released only after the post has ended, because the paths handed to the notifier point into
    // the staging folder.
    staging.release();
    if (self) {
        // Depends on self alone, not on the task: setInput does not reset sending_, so the flag
        // must also be cleared when the panel has moved to another task.
        sending_ = false;
        Q_EMIT composerChanged();
    }
}

void TaskDetailLeftPanelState::focusAttachment(const QString &attachmentId)
{
    // Numbers this request so that focusShown can tell a late answer to an earlier request from
    // the answer to this one.
    const int generation = ++focusGeneration_;
    setHighlighted(attachmentId);
    // A timer still running for the previous file would otherwise clear the new highlight too
    // early. It starts again when the view reports the file as shown.
    highlightTimer_.stop();
    selectTab(2);
    // Stays -1 when no group holds the attachment; the request is emitted even so. The search uses
    // the same sorted groups as buildFileGroups, so the index matches the list shown.
    int groupIndex = -1;
    if (input_) {
        const QList<TaskFileGroup> groups = TaskDetailTexts::sortedFileGroups(*input_);
        for (int i = 0; i < groups.size() && groupIndex < 0; ++i)
            for (const TaskAttachment &file : groups.at(i).files)
                if (file.id == attachmentId)
                    groupIndex = i;
    }
    Q_EMIT focusRequested(groupIndex, generation);
}

void TaskDetailLeftPanelState::focusShown(int generation)
{
    // After requests 4 and 5, focusShown(4) does nothing and focusShown(5) starts the countdown.
    if (generation == focusGeneration_)
        highlightTimer_.start();
}

double TaskDetailLeftPanelState::revealOffset(double itemTop, double itemHeight,
                                              double viewportHeight, double minOffset,
                                              double maxOffset)
{
    // The alignment divides the free space around the item: 0 would put it at the top of the
    // viewport and 1 at the bottom. With an item 100 high at 1000 and a viewport of 600, the
    // target is 1000 minus the alignment times 500.
    const double target = itemTop - kRevealAlignment * (viewportHeight - itemHeight);
    // std::clamp needs ordered bounds. If maxOffset is below minOffset, both bounds become
    // minOffset and the result is minOffset.
    return std::clamp(target, minOffset, std::max(minOffset, maxOffset));
}

void TaskDetailLeftPanelState::openProject(const QString &projectId)
{
    if (projectId.isEmpty())
        return;
    // The dialog is asked to close before the app navigates to the project's tasks.
    Q_EMIT closeRequested();
    if (services_.navigate)
        services_.navigate(QStringLiteral("/projects/") + projectId + QStringLiteral("/tasks"));
}

QVariantList TaskDetailLeftPanelState::buildFileGroups() const
{
    QVariantList list;
    if (!input_)
        return list;
    const std::optional<TaskUser> user = services_.shell.currentUser();
    const QString fallback = translated("common.user");
    const QList<TaskFileGroup> groups = TaskDetailTexts::sortedFileGroups(*input_);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const TaskFileGroup &group = groups.at(i);
        QVariantList files;
        QStringList ids;
        for (const TaskAttachment &file : group.files) {
            files.append(
                TaskDetailTexts::toChatAttachment(input_->id, file).toJson().toVariantMap());
            ids.append(file.id);
        }
        // Group times are shown in the viewer's local zone, and the day headers below compare
        // local dates too. A group without a time stays undated.
        const std::optional<QDateTime> local =
            group.time ? std::optional(group.time->toDateTime().toLocalTime()) : std::nullopt;
        const TaskFileGroup *previous = i > 0 ? &groups.at(i - 1) : nullptr;
        // Groups at 23:50, 00:10 and 09:00 local time get a header on the first two and none on
        // the third. An undated group gets no header, and a dated group right after it always gets
        // one.
        const bool dayHeader =
            local && (!previous || !previous->time ||
                      previous->time->toDateTime().toLocalTime().date() != local->date());
        // "time" carries only the day, set at noon, while "timeText" has the real clock time.
        // value(0) gives an empty key for a group without files, where at(0) would be out of
        // range.
        list.append(QVariantMap{
            {QStringLiteral("key"), ids.value(0)},
            {QStringLiteral("hasSender"), group.sender.has_value()},
            {QStringLiteral("senderId"), group.sender ? group.sender->id : QString()},
            {QStringLiteral("senderName"),
             group.sender ? isolatedText(group.sender->displayLabel(fallback)) : QString()},
            {QStringLiteral("senderAvatar"),
             group.sender ? group.sender->avatarSource().value_or(QString()) : QString()},
            {QStringLiteral("own"), group.sender && user && group.sender->id == user->id},
            {QStringLiteral("files"), files},
            {QStringLiteral("ids"), ids},
            {QStringLiteral("hasTime"), local.has_value()},
            {QStringLiteral("time"), local ? QVariant(dayOf(local->date())) : QVariant()},
            {QStringLiteral("timeText"),
             local ? local->toString(QStringLiteral("HH:mm")) : QString()},
            {QStringLiteral("dayHeader"), dayHeader},
            {QStringLiteral("isTaskAttachment"), group.isTaskAttachment}});
    }
    return list;
}

QVariantList TaskDetailLeftPanelState::buildActivities() const
{
    QVariantList list;
    if (!input_ || !input_->activities)
        return list;
    // Flattened in the order of the file groups, as the timeline's inputs require.
    QList<TaskAttachment> attachments;
    for (const TaskFileGroup &group : TaskDetailTexts::sortedFileGroups(*input_))
        attachments.append(group.files);
    // The translate function captures this, which holds because the timeline is a local that ends
    // with this call.
    const TaskActivityTimeline timeline(TaskActivityTimeline::Inputs{
        .task = *input_,
        .attachments = attachments,
        .lists = services_.notifier.state().columns,
        .projects = services_.shell.projects(),
        .translate = [this](const QString &key) { return services_.translations.translate(key); }});
    const std::optional<TaskUser> user = services_.shell.currentUser();
    const QString fallback = translated("common.user");
    const QList<TaskActivity> ordered = TaskActivityTimeline::ordered(*input_->activities);
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const TaskActivity &activity = ordered.at(i);
        const TaskActivityPhrase phrase = timeline.phrase(activity);
        QVariantList parts;
        for (const TaskActivityPart &part : phrase.parts)
            parts.append(part.toVariant());
        QVariantList values;
        for (const TaskActivityPart &part : phrase.values)
            values.append(part.toVariant());
        // Empty both for the first entry and after an undated one, so the first entry is marked
        // separately by i == 0 when the day header is decided.
        const std::optional<Timestamp> previous =
            i > 0 ? ordered.at(i - 1).createdAt : std::nullopt;
        // An entry without a user takes its own id as actorId, so the field still has a value
        // specific to that entry. Day and clock time come straight from the timestamp, without the
        // local conversion used for file groups.
        list.append(QVariantMap{
            {QStringLiteral("id"), activity.id},
            {QStringLiteral("hasActor"), activity.user.has_value()},
            {QStringLiteral("actorId"), activity.user ? activity.user->id : activity.id},
            {QStringLiteral("actorName"),
             activity.user ? isolatedText(activity.user->displayLabel(fallback)) : QString()},
            {QStringLiteral("actorAvatar"),
             activity.user ? activity.user->avatarSource().value_or(QString()) : QString()},
            {QStringLiteral("own"), activity.user && user && activity.user->id == user->id},
            {QStringLiteral("dayHeader"),
             TaskActivityTimeline::startsNewActivityDay(activity.createdAt, previous, i == 0)},
            {QStringLiteral("time"),
             activity.createdAt ? QVariant(dayOf(activity.createdAt->date())) : QVariant()},
            {QStringLiteral("timeText"),
             activity.createdAt ? hourMinute(*activity.createdAt) : QString()},
            {QStringLiteral("row"), phrase.row},
            {QStringLiteral("parts"), parts},
            {QStringLiteral("values"), values},
            {QStringLiteral("last"), i == ordered.size() - 1}});
    }
    return list;
}

} // namespace vesk
