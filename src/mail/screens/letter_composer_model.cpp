#include "letter_composer_model.h"

#include "core/locale/bidi_text.h"
#include "mail/data/mail_labels.h"
#include "mail/data/mail_repository.h"
#include "mail/letter_composer_notifier.h"
#include "mail/mail_notifiers.h"
#include "ui_kit/theme/app_colors.h"

#include <QFileInfo>
#include <QTimer>

namespace vesk {

namespace {

void detach(QCoro::Task<> task)
{
    [](QCoro::Task<> running) -> QCoro::Task<> { co_await std::move(running); }(std::move(task));
}

QVariantList personMaps(const QList<LetterPerson> &people)
{
    QVariantList maps;
    for (const LetterPerson &person : people)
        maps.append(letterPersonMap(person));
    return maps;
}

// What follows the last "/" or "\": a path from any system gives its file name alone.
QString fileNameOf(const QString &path)
{
    const qsizetype cut =
        qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

} // namespace

LetterDraftFiles letterDraftFiles(const QList<QUrl> &urls)
{
    LetterDraftFiles result;
    for (const QUrl &url : urls) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile() || !info.isReadable()) {
            result.unavailable = true;
            continue;
        }
        const qint64 size = info.size();
        if (size > LetterSendRequest::kMaxAttachmentBytes) {
            ++result.tooLarge;
            continue;
        }
        result.files.append({fileNameOf(path), size, path, std::nullopt});
    }
    if (result.unavailable)
        result.files.clear();
    return result;
}

QString composerLabelAfterPick(const QString &presetKey, const QString &currentLabel)
{
    const QList<TaskLabel> &presets = mailLabels();
    const TaskLabel *picked = &presets.first();
    for (const TaskLabel &preset : presets)
        if (preset.id == presetKey) {
            picked = &preset;
            break;
        }
    return currentLabel == picked->title ? QString() : picked->title;
}

LetterComposerModel::LetterComposerModel(LetterComposerKey key, QString letterSubject,
                                         QString letterSender, MailScreenServices services,
                                         QObject *parent)
    : QObject(parent), key_(std::move(key)), letterSubject_(std::move(letterSubject)),
      letterSender_(std::move(letterSender)), services_(std::move(services))
{
    notifier_ = &services_.notifiers->letterComposer(key_);
    connect(notifier_, &LetterComposerNotifier::stateChanged, this,
            &LetterComposerModel::stateChanged);
    connect(&editor_, &LetterBodyEditor::edited, this, &LetterComposerModel::syncBodyHtml);
    connect(&editor_, &LetterBodyEditor::documentChanged, this,
            &LetterComposerModel::loadBodyIntoEditor);
    detach(loadMembers());
}

LetterComposerModel::~LetterComposerModel() = default;

QString LetterComposerModel::shownLetterSubject() const
{
    return isolatedText(letterSubject_);
}

QString LetterComposerModel::shownLetterSender() const
{
    return isolatedText(letterSender_);
}

const LetterComposerState &LetterComposerModel::state() const
{
    static const LetterComposerState empty;
    return notifier_ ? notifier_->state() : empty;
}

QString LetterComposerModel::labelColor() const
{
    const std::optional<TaskLabel> label = mailLabelFor(state().label);
    return label ? label->color : QString();
}

QString LetterComposerModel::labelKey() const
{
    const std::optional<TaskLabel> label = mailLabelFor(state().label);
    return label ? label->id : QString();
}

QVariantList LetterComposerModel::recipients() const
{
    return personMaps(state().recipients);
}

QVariantList LetterComposerModel::mentionedUsers() const
{
    return personMaps(state().mentionedUsers);
}

QVariantList LetterComposerModel::attachments() const
{
    QVariantList list;
    for (const LetterDraftAttachment &file : state().attachments)
        list.append(QVariantMap{{QStringLiteral("name"), file.name},
                                {QStringLiteral("sizeText"),
                                 QString::number(double(file.size) / 1024.0 / 1024.0, 'f', 1)}});
    return list;
}

bool LetterComposerModel::canGenerate() const
{
    return !state().subject.trimmed().isEmpty() && !state().isSending && !state().isAiGenerating;
}

QString LetterComposerModel::progressCaption() const
{
    if (state().isCheckingRecipients)
        return QStringLiteral("loading.checking_recipients");
    if (state().uploadProgress == 1.0)
        return QStringLiteral("loading.registering");
    return QStringLiteral("loading.sending_letter");
}

double LetterComposerModel::progressValue() const
{
    const double value = state().uploadProgress.value_or(0.0);
    if (state().isCheckingRecipients || value <= 0.0)
        return -1.0;
    return value;
}

QVariantList LetterComposerModel::members() const
{
    return personMaps(members_);
}

QCoro::Task<> LetterComposerModel::loadMembers()
{
    QPointer<LetterComposerModel> self(this);
    const std::shared_ptr<MailRepository> repository = services_.notifiers->services().repository;
    QList<LetterPerson> members;
    try {
        members = co_await repository->fetchMembers(key_.businessId);
    } catch (...) {
        // The pickers then show that nobody can be chosen.
    }
    if (!self)
        co_return;
    members_ = members;
    membersLoading_ = false;
    Q_EMIT membersChanged();
}

void LetterComposerModel::setSubject(const QString &subject)
{
    if (notifier_ && subject != state().subject)
        notifier_->updateFields({.subject = subject});
}

void LetterComposerModel::setForwardNote(const QString &note)
{
    if (notifier_ && note != state().forwardNote)
        notifier_->updateFields({.forwardNote = note});
}

void LetterComposerModel::setNeedsParaf(bool needsParaf)
{
    if (notifier_ && needsParaf != state().needsParaf)
        notifier_->updateFields({.needsParaf = needsParaf});
}

void LetterComposerModel::pickLabel(const QString &presetKey)
{
    if (notifier_ && !state().isSending)
        notifier_->updateFields({.label = composerLabelAfterPick(presetKey, state().label)});
}

void LetterComposerModel::clearLabel()
{
    if (notifier_ && !state().isSending)
        notifier_->updateFields({.label = QString()});
}

void LetterComposerModel::toggleRecipient(const QVariantMap &person)
{
    if (!notifier_ || state().isSending)
        return;
    const LetterPerson chosen = letterPersonFromMap(person);
    for (const LetterPerson &recipient : state().recipients)
        if (recipient.id == chosen.id) {
            notifier_->removeMember(chosen.id);
            return;
        }
    notifier_->addMember(chosen, false);
}

void LetterComposerModel::removeRecipient(const QString &personId)
{
    if (notifier_)
        notifier_->removeMember(personId);
}

void LetterComposerModel::toggleMention(const QVariantMap &person)
{
    if (!notifier_ || state().isSending)
        return;
    const LetterPerson chosen = letterPersonFromMap(person);
    for (const LetterPerson &mentioned : state().mentionedUsers)
        if (mentioned.id == chosen.id) {
            editor_.removeMention(mentioned.displayName);
            notifier_->removeMember(chosen.id, true);
            return;
        }
    notifier_->addMember(chosen, true);
    if (key_.mode != LetterComposeModeModel::forward)
        editor_.insertMention(chosen.displayName);
}

void LetterComposerModel::addFiles(const QList<QUrl> &urls)
{
    if (!notifier_ || state().isSending)
        return;
    const LetterDraftFiles picked = letterDraftFiles(urls);
    if (picked.unavailable) {
        toast(QStringLiteral("mail.file_unavailable"), ColorRole::Error);
        return;
    }
    for (int i = 0; i < picked.tooLarge; ++i)
        toast(QStringLiteral("mail.file_too_large"), ColorRole::Error);
    if (!picked.files.isEmpty())
        notifier_->addFiles(picked.files);
}

void LetterComposerModel::removeAttachment(int index)
{
    if (notifier_)
        notifier_->removeAttachment(index);
}

void LetterComposerModel::insertLink(const QString &address)
{
    if (isSending() || address.trimmed().isEmpty())
        return;
    if (!editor_.insertLink(address))
        toast(QStringLiteral("mail.invalid_link"), ColorRole::Error);
}

void LetterComposerModel::syncBodyHtml()
{
    if (!notifier_ || editor_.isLoading())
        return;
    const QString html = editor_.bodyHtml();
    if (html != state().bodyHtml)
        notifier_->updateFields({.bodyHtml = html});
}

void LetterComposerModel::loadBodyIntoEditor()
{
    editor_.loadHtml(state().bodyHtml);
}

void LetterComposerModel::send()
{
    detach([](LetterComposerModel *model) -> QCoro::Task<> { co_await model->sendTask(); }(this));
}

QCoro::Task<std::optional<QString>> LetterComposerModel::sendTask()
{
    if (!notifier_)
        co_return std::nullopt;
    QPointer<LetterComposerModel> self(this);
    QPointer<MailNotifiers> notifiers(services_.notifiers);
    const QString workspaceId = key_.businessId;
    const std::optional<QString> id = co_await notifier_->send();
    if (!self || !id)
        co_return id;
    if (notifiers)
        detach(notifiers->mailbox(workspaceId).loadMailbox());
    toast(QStringLiteral("mail.sent_success"), ColorRole::Success);
    closing_ = true;
    Q_EMIT closeRequested(*id);
    co_return id;
}

void LetterComposerModel::generateWithAi()
{
    detach(generateWithAiTask());
}

QCoro::Task<> LetterComposerModel::generateWithAiTask()
{
    if (!notifier_)
        co_return;
    QPointer<LetterComposerModel> self(this);
    co_await notifier_->generateWithAi();
    if (!self || !notifier_)
        co_return;
    if (!state().pendingAiHtml) {
        if (state().errorKey)
            toast(*state().errorKey, ColorRole::Error);
        co_return;
    }
    notifier_->applyPendingAiHtml();
    loadBodyIntoEditor();
}

void LetterComposerModel::discard()
{
    if (!notifier_ || state().isSending)
        return;
    notifier_->reset();
    editor_.loadHtml(QString());
    closing_ = true;
    Q_EMIT closeRequested(QString());
}

void LetterComposerModel::close()
{
    if (state().isSending)
        return;
    closing_ = true;
    Q_EMIT closeRequested(QString());
}

bool LetterComposerModel::canCloseFromOutside() const
{
    return !state().hasContent() && !state().isSending;
}

void LetterComposerModel::workspaceChanged(const QString &workspaceId)
{
    if (workspaceId == key_.businessId || closing_)
        return;
    closing_ = true;
    QTimer::singleShot(0, this, [this] { Q_EMIT closeRequested(QString()); });
}

void LetterComposerModel::toast(const QString &text, int role) const
{
    if (services_.toast)
        services_.toast(text, role);
}

} // namespace vesk
