#pragma once

#include "ai/data/ai_file_dialog_request.h"
#include "ai/data/composer_state.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>

#include <memory>

namespace vesk {

class AppLogger;

// The message composer's editing state: the shared prompt box (ComposerState: the field, the
// layout, paste, send enablement) with the composer's own attachment menu, picking and
// dropping of files, voice button and send. The owner keeps the message text and the staged
// attachments: it passes them in (`ownerText`, `attachments`), learns of every change through
// the signals and decides what a send does. The composer never talks to the network. The
// letter thread's reply uses the same composer with clear-after-send off.
// The base is named with its namespace: QML's type registration finds it by that name among
// the meta-types of ai/data.
class ChatComposerState : public vesk::ComposerState, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool isSending READ isSending WRITE setIsSending NOTIFY inputsChanged)
    Q_PROPERTY(bool clearAfterSend READ clearAfterSend WRITE setClearAfterSend NOTIFY inputsChanged)

    Q_PROPERTY(bool menuShown READ menuShown NOTIFY menuShownChanged)
    Q_PROPERTY(QString sendTooltipKey READ sendTooltipKey NOTIFY sendableChanged)
    Q_PROPERTY(bool placeholderVisible READ placeholderVisible NOTIFY sendableChanged)

public:
    // Width the buttons take beside the text in one line.
    static constexpr double kSingleLineChrome = 120;
    static constexpr int kChipNameLength = 18;

    explicit ChatComposerState(QObject *parent = nullptr);
    ~ChatComposerState() override;

    bool isSending() const { return isSending_; }
    void setIsSending(bool sending);
    bool clearAfterSend() const { return clearAfterSend_; }
    void setClearAfterSend(bool clear);

    // Test and owner seams: where picks read from, and the logger of failed picks.
    void setFileDialogSource(AiFileDialog *dialog) { dialogOverride_ = dialog; }
    // Without one: the QML engine's, else a logger of its own.
    void setLogger(AppLogger &logger) { logger_ = &logger; }

    bool menuShown() const { return menuShown_; }
    // Online, not busy, and something to send.
    bool canSend() const override;
    QString sendTooltipKey() const;
    bool placeholderVisible() const { return hintShown(); }

    // A key press (not a release) before the field's own handling; true when it was handled.
    Q_INVOKABLE bool handleKey(int key, int modifiers, bool autoRepeat = false);
    Q_INVOKABLE void send();
    Q_INVOKABLE void onTextChanged(const QString &text);
    // Files dropped on the composer, staged like picked ones (JSON refused, pictures by their
    // bytes, the rest by their path).
    QCoro::Task<> dropFiles(QList<QUrl> addresses);
    Q_INVOKABLE void drop(const QList<QUrl> &addresses);
    QCoro::Task<> pickImages();
    QCoro::Task<> pickFiles();
    Q_INVOKABLE void chooseImages();
    Q_INVOKABLE void chooseFiles();
    // The view's open-file dialog closed: the chosen files, none when cancelled.
    Q_INVOKABLE void answerFileDialog(const QList<QUrl> &addresses);
    Q_INVOKABLE void toggleMenu();
    Q_INVOKABLE void closeMenu();
    Q_INVOKABLE void pressVoice();

    // What a chip shows for a name: names over 18 characters keep their first 15 and "...".
    static QString chipLabel(const QString &name);
    static QString chipIcon(const AiPromptAttachment &attachment);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void menuShownChanged();

    // To the owner.
    void sendRequested();
    void voiceRecordRequested();
    // To the view.
    void infoNoticeRequested(const QString &key);
    // The view opens its open-file dialog for several files of these extensions (none: any).
    void fileDialogRequested(const QStringList &extensions);

private:
    void textChanged(const QString &text) override { onTextChanged(text); }
    void ownerChanged(bool hadAttachments) override;
    double singleLineChrome() const override { return kSingleLineChrome; }

    QCoro::Task<> pick(bool imagesOnly);
    AiFileDialog &dialog();

    bool isSending_ = false;
    bool clearAfterSend_ = true;
    bool menuShown_ = false;

    std::unique_ptr<AiFileDialogRequest> dialog_;
    AiFileDialog *dialogOverride_ = nullptr;
    AppLogger *logger_ = nullptr;
    std::shared_ptr<AppLogger> engineLogger_;
};

} // namespace vesk
