#pragma once

#include "letter_body_editor.h"
#include "letter_member_picker_model.h"
#include "mail_screen_services.h"

#include "mail/letter_composer_notifier.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <optional>

namespace vesk {

// Files chosen or dropped for a letter: those within the size limit, named by their file name
// alone (never the local path); how many were over the limit (or of no known size); and
// whether one could not be read at all (then none of them is taken).
struct LetterDraftFiles
{
    QList<LetterDraftAttachment> files{};
    int tooLarge = 0;
    bool unavailable = false;
};
LetterDraftFiles letterDraftFiles(const QList<QUrl> &urls);

// The label a pick of a preset leaves: "" when it is the current one (a second pick removes
// it), else the preset's title; an unknown key stands for the first preset.
QString composerLabelAfterPick(const QString &presetKey, const QString &currentLabel);

// The composer dialog's side of a draft: its fields for the view, the workspace's members for
// the two pickers, the body editor bridged to the draft's HTML, and the dialog's actions
// (files, people, labels, links, AI drafting, sending, discarding, closing).
class LetterComposerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by MailScreens")
    Q_PROPERTY(QString mode READ mode CONSTANT)
    Q_PROPERTY(QString dialogId READ dialogId CONSTANT)
    // The forwarded letter's subject and sender as shown: isolated, their direction controls
    // visible (empty when creating).
    Q_PROPERTY(QString letterSubject READ shownLetterSubject CONSTANT)
    Q_PROPERTY(QString letterSender READ shownLetterSender CONSTANT)
    Q_PROPERTY(QString subject READ subject NOTIFY stateChanged)
    Q_PROPERTY(QString forwardNote READ forwardNote NOTIFY stateChanged)
    Q_PROPERTY(QString label READ label NOTIFY stateChanged)
    Q_PROPERTY(QString labelColor READ labelColor NOTIFY stateChanged)
    Q_PROPERTY(QString labelKey READ labelKey NOTIFY stateChanged)
    Q_PROPERTY(bool needsParaf READ needsParaf NOTIFY stateChanged)
    Q_PROPERTY(QVariantList recipients READ recipients NOTIFY stateChanged)
    Q_PROPERTY(QVariantList mentionedUsers READ mentionedUsers NOTIFY stateChanged)
    // {name, sizeText}.
    Q_PROPERTY(QVariantList attachments READ attachments NOTIFY stateChanged)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY stateChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY stateChanged)
    Q_PROPERTY(bool isAiGenerating READ isAiGenerating NOTIFY stateChanged)
    Q_PROPERTY(bool canGenerate READ canGenerate NOTIFY stateChanged)
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY stateChanged)
    // The progress panel: caption key, value (negative for an indefinite bar) and bytes.
    Q_PROPERTY(QString progressCaption READ progressCaption NOTIFY stateChanged)
    Q_PROPERTY(double progressValue READ progressValue NOTIFY stateChanged)
    Q_PROPERTY(double sentBytes READ sentBytes NOTIFY stateChanged)
    Q_PROPERTY(double totalBytes READ totalBytes NOTIFY stateChanged)
    Q_PROPERTY(QVariantList members READ members NOTIFY membersChanged)
    Q_PROPERTY(bool membersLoading READ membersLoading NOTIFY membersChanged)
    Q_PROPERTY(vesk::LetterBodyEditor *editor READ editor CONSTANT)

public:
    LetterComposerModel(LetterComposerKey key, QString letterSubject, QString letterSender,
                        MailScreenServices services, QObject *parent = nullptr);
    ~LetterComposerModel() override;

    QString mode() const { return letterComposeModeName(key_.mode); }
    QString dialogId() const { return key_.dialogId(); }
    QString letterSubject() const { return letterSubject_; }
    QString letterSender() const { return letterSender_; }
    QString shownLetterSubject() const;
    QString shownLetterSender() const;
    const LetterComposerState &state() const;
    LetterComposerNotifier *notifier() const { return notifier_; }
    QString subject() const { return state().subject; }
    QString forwardNote() const { return state().forwardNote; }
    QString label() const { return state().label; }
    QString labelColor() const;
    QString labelKey() const;
    bool needsParaf() const { return state().needsParaf; }
    QVariantList recipients() const;
    QVariantList mentionedUsers() const;
    QVariantList attachments() const;
    bool hasContent() const { return state().hasContent(); }
    bool isSending() const { return state().isSending; }
    bool isAiGenerating() const { return state().isAiGenerating; }
    bool canGenerate() const;
    QString errorKey() const { return state().errorKey.value_or(QString()); }
    QString progressCaption() const;
    double progressValue() const;
    double sentBytes() const { return double(state().sentBytes); }
    double totalBytes() const { return double(state().totalBytes); }
    QVariantList members() const;
    bool membersLoading() const { return membersLoading_; }
    LetterBodyEditor *editor() { return &editor_; }

    Q_INVOKABLE void setSubject(const QString &subject);
    Q_INVOKABLE void setForwardNote(const QString &note);
    Q_INVOKABLE void setNeedsParaf(bool needsParaf);
    Q_INVOKABLE void pickLabel(const QString &presetKey);
    Q_INVOKABLE void clearLabel();
    Q_INVOKABLE void toggleRecipient(const QVariantMap &person);
    Q_INVOKABLE void removeRecipient(const QString &personId);
    // Mentions the person ("@name " in the body), or takes an existing mention back out.
    Q_INVOKABLE void toggleMention(const QVariantMap &person);
    // Chosen or dropped files (local file addresses).
    Q_INVOKABLE void addFiles(const QList<QUrl> &urls);
    Q_INVOKABLE void removeAttachment(int index);
    // A typed link address for the selection; an address a letter may not carry says so.
    Q_INVOKABLE void insertLink(const QString &address);
    Q_INVOKABLE void send();
    Q_INVOKABLE void generateWithAi();
    // The confirmed discard: the draft empties and the dialog closes.
    Q_INVOKABLE void discard();
    // The dialog's own close buttons: the draft stays (nothing while sending).
    Q_INVOKABLE void close();
    // Escape or a tap outside: only an empty composer that is not sending closes.
    Q_INVOKABLE bool canCloseFromOutside() const;

    QCoro::Task<std::optional<QString>> sendTask();
    QCoro::Task<> generateWithAiTask();
    QCoro::Task<> loadMembers();
    // The shell's workspace changed: a composer of another workspace closes after the frame.
    void workspaceChanged(const QString &workspaceId);

Q_SIGNALS:
    void stateChanged();
    void membersChanged();
    // The dialog closes; letterId is the sent letter's id, else empty.
    void closeRequested(const QString &letterId);

private:
    void syncBodyHtml();
    void loadBodyIntoEditor();
    void toast(const QString &text, int role) const;

    LetterComposerKey key_;
    QString letterSubject_;
    QString letterSender_;
    MailScreenServices services_;
    QPointer<LetterComposerNotifier> notifier_;
    LetterBodyEditor editor_;
    QList<LetterPerson> members_;
    bool membersLoading_ = true;
    bool closing_ = false;
};

} // namespace vesk
