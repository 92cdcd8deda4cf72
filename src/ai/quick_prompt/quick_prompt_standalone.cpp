#include "ai/quick_prompt/quick_prompt_standalone.h"

#include "ai/data/ai_attachment_service.h"
#include "ai/quick_prompt/quick_prompt_hand_over.h"
#include "ai/quick_prompt/quick_prompt_worker_server.h"
#include "ai/screens/ai_qml_values.h"
#include "core/logging/app_logger.h"
#include "core/storage/off_thread.h"
#include "desktop/instance_proof.h"

#include <QCoro/QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace vesk {

namespace P = QuickPromptProtocol;

namespace {
// {"action":<action>}
QJsonObject actionCommand(const char *action)
{
    return QJsonObject{{QStringLiteral("action"), QString::fromLatin1(action)}};
}
} // namespace

namespace {

const QString kSubmitFailed = QStringLiteral("quick_prompt.submit_failed");
const QString kAttachmentFailed = QStringLiteral("quick_prompt.attachment_failed");

QVariantMap projectValue(const QJsonObject &project)
{
    QVariantMap map{
        {QStringLiteral("id"), P::projectId(project)},
        {QStringLiteral("title"), project.value(QLatin1String("title"))
                                      .toString(project.value(QLatin1String("name")).toString())}};
    if (const QString icon = project.value(QLatin1String("icon")).toString(); !icon.isEmpty())
        map.insert(QStringLiteral("icon"), icon);
    if (const QString color = project.value(QLatin1String("color")).toString(); !color.isEmpty())
        map.insert(QStringLiteral("color"), color);
    return map;
}

AiModel startModel(const QList<AiModel> &models)
{
    for (const AiModel &model : models)
        if (model.id == QLatin1String("claude-sonnet-5"))
            return model;
    return models.isEmpty() ? defaultAiModel() : models.constFirst();
}

} // namespace

QuickPromptStandalone::QuickPromptStandalone(QuickPromptWindowHost &window, Hooks hooks,
                                             Options options, std::shared_ptr<AppLogger> logger,
                                             QObject *parent)
    : QObject(parent), window_(window), logger_(std::move(logger)),
      selectedModel_(startModel(builtInAiModels())), hooks_(std::move(hooks)),
      options_(std::move(options)), models_(builtInAiModels())
{
    if (options_.handOverFolder.isEmpty())
        options_.handOverFolder = QuickPromptHandOver::folder();
    connect(&dialog_, &AiFileDialogRequest::requested, this,
            &QuickPromptStandalone::fileDialogRequested);
    QuickPromptWorkerServer::Hooks serverHooks;
    serverHooks.show = [this](const QJsonObject &metadata) {
        applyMetadata(metadata);
        positionAndShow();
    };
    serverHooks.hide = [this] { hideWindow(false, false); };
    serverHooks.sync = [this](const QJsonObject &metadata) { applyMetadata(metadata); };
    serverHooks.terminate = [this] {
        if (hooks_.exit)
            hooks_.exit(0);
    };
    serverHooks.secret = [this] { return hooks_.secret ? hooks_.secret() : QString(); };
    server_ = std::make_unique<QuickPromptWorkerServer>(std::move(serverHooks), logger_);
    watchdog_.setInterval(options_.watchdogPeriod);
    connect(&watchdog_, &QTimer::timeout, this, [this] { watchdogTick(); });
}

QuickPromptStandalone::~QuickPromptStandalone() = default;

QDateTime QuickPromptStandalone::now() const
{
    return hooks_.now ? hooks_.now() : QDateTime::currentDateTimeUtc();
}

void QuickPromptStandalone::loadInitialState(const QList<AiModel> &cachedModels,
                                             const QList<QJsonObject> &cachedProjects)
{
    if (!cachedModels.isEmpty()) {
        models_ = cachedModels;
        selectedModel_ = cachedModels.constFirst();
    }
    if (!cachedProjects.isEmpty())
        projects_ = cachedProjects;
    emit dataChanged();
}

QCoro::Task<bool> QuickPromptStandalone::start()
{
    // A worker without its port could be reached by nobody: it ends instead of lingering.
    if (!server_->listen(options_.workerPort)) {
        logger_->warning(
            QStringLiteral("QuickPromptStandalone: Failed to bind worker server on port %1: %2")
                .arg(options_.workerPort)
                .arg(server_->errorString()));
        co_return false;
    }
    logger_->info(QStringLiteral("QuickPromptStandalone: IPC worker listening on port %1")
                      .arg(server_->port()));
    watchdog_.start();
    if (!options_.hidden)
        positionAndShow();
    co_await requestMetadata();
    co_return true;
}

QCoro::Task<> QuickPromptStandalone::requestMetadata()
{
    if (!hooks_.sendToMain)
        co_return;
    QPointer<QuickPromptStandalone> self(this);
    const std::optional<QString> reply =
        co_await hooks_.sendToMain(actionCommand("GET_METADATA"), P::kMetadataTimeout);
    if (!self || !reply || !reply->startsWith(QLatin1Char('{')))
        co_return;
    const QJsonDocument document = QJsonDocument::fromJson(reply->toUtf8());
    if (document.isObject())
        applyMetadata(document.object());
}

void QuickPromptStandalone::applyMetadata(const QJsonObject &metadata)
{
    if (const QJsonValue projects = metadata.value(QLatin1String("projects")); projects.isArray()) {
        projects_.clear();
        for (const QJsonValue &project : projects.toArray())
            if (project.isObject())
                projects_.append(P::metadataProject(project.toObject()));
    }
    if (const QJsonValue models = metadata.value(QLatin1String("models")); models.isArray()) {
        QList<AiModel> read;
        for (const QJsonValue &model : models.toArray())
            if (model.isObject())
                read.append(AiModel::fromJson(model.toObject()));
        models_ = read;
    }
    if (const QJsonValue selected = metadata.value(QLatin1String("selectedModel"));
        selected.isObject())
        selectedModel_ = AiModel::fromJson(selected.toObject());
    if (const QJsonValue theme = metadata.value(QLatin1String("themeMode")); theme.isString()) {
        const QString mode = theme.toString();
        if (hooks_.applyTheme)
            hooks_.applyTheme(mode == QLatin1String("light") || mode == QLatin1String("dark")
                                  ? mode
                                  : QStringLiteral("system"));
    }
    if (const QJsonValue language = metadata.value(QLatin1String("languageCode"));
        language.isString() && hooks_.switchLanguage) {
        const QString code = language.toString();
        if (!hooks_.currentLanguage || hooks_.currentLanguage() != code)
            hooks_.switchLanguage(code);
    }
    emit dataChanged();
}

void QuickPromptStandalone::setShownAt(std::optional<QDateTime> at)
{
    const bool was = shownAt_.has_value();
    shownAt_ = std::move(at);
    if (was != shownAt_.has_value())
        emit shownChanged();
}

void QuickPromptStandalone::positionAndShow()
{
    const QSize size(kWidth, kHeight);
    window_.takeForeground();
    if (const std::optional<QRect> area = window_.primaryWorkArea()) {
        window_.showAt(QRect(area->left() + (area->width() - kWidth) / 2,
                             area->top() + area->height() - kHeight - kBottomMargin, kWidth,
                             kHeight));
    } else {
        logger_->warning(QStringLiteral("QuickPromptStandalone: screenRetriever positioning "
                                        "failed (no primary display), falling back to center"));
        window_.showCentred(size);
    }
    setShownAt(now());
    ++inputKey_;
    emit inputKeyChanged();
    QTimer::singleShot(120, this, [this] {
        if (!shownAt_)
            return;
        window_.takeForeground();
        window_.focus();
    });
}

void QuickPromptStandalone::clearInput()
{
    promptText_.clear();
    attachments_.clear();
    taggedProject_.reset();
    noticeKey_.clear();
}

void QuickPromptStandalone::hideWindow(bool clear, bool notifyPrimary)
{
    setShownAt(std::nullopt);
    if (clear)
        clearInput();
    emit inputChanged();
    window_.hide();
    if (notifyPrimary)
        notifyHidden();
}

void QuickPromptStandalone::notifyHidden()
{
    if (hooks_.sendToMain)
        QCoro::connect(hooks_.sendToMain(actionCommand("ON_HIDE"), P::kOnHideTimeout), this,
                       [](const std::optional<QString> &) {});
}

bool QuickPromptStandalone::shouldHideOnBlur(const QDateTime &at) const
{
    if (pickingFiles_ || submitting_ || !shownAt_ || !promptText_.trimmed().isEmpty() ||
        !attachments_.isEmpty())
        return false;
    return shownAt_->msecsTo(at) > options_.blurGrace.count();
}

void QuickPromptStandalone::windowActiveChanged(bool active)
{
    if (!active && shouldHideOnBlur(now()))
        hideWindow(false, true);
}

void QuickPromptStandalone::escape()
{
    hideWindow(true, true);
}

void QuickPromptStandalone::tapOutside()
{
    hideWindow(false, true);
}

void QuickPromptStandalone::submit()
{
    QCoro::connect(handleSubmit(), this, [](bool) {});
}

QCoro::Task<bool> QuickPromptStandalone::handleSubmit()
{
    if (submitting_ ||
        (promptText_.trimmed().isEmpty() && attachments_.isEmpty() && !taggedProject_))
        co_return false;
    P::Submission submission;
    submission.prompt = promptText_.trimmed();
    if (taggedProject_)
        submission.projectId = P::projectId(*taggedProject_);
    submission.modelId = selectedModel_.id;
    // The window may be typed in while the hand-over files are written, and shown again and
    // typed in before the main instance answers.
    const QString sentText = promptText_;
    const std::optional<QJsonObject> sentProject = taggedProject_;
    const QList<AiPromptAttachment> sentAttachments = attachments_;
    submitting_ = true;
    const QString folder = options_.handOverFolder;
    QPointer<QuickPromptStandalone> self(this);
    // Pasted pictures can be megabytes: written on the file pool, and the prompt goes to the
    // main instance only once they are all on the disk.
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    auto writing = runOffThread([sentAttachments, folder, logger = logger_] {
        return QuickPromptHandOver::send(sentAttachments, folder, *logger);
    });
    const std::optional<QList<AiPromptAttachment>> handedOver = co_await std::move(writing);
    if (!self) {
        if (handedOver)
            QuickPromptHandOver::discard(*handedOver, folder);
        co_return false;
    }
    if (!handedOver) {
        // Nothing is sent without every attachment; all of it stays, and the user is told.
        submitting_ = false;
        noticeKey_ = kAttachmentFailed;
        emit inputChanged();
        co_return false;
    }
    submission.attachments = *handedOver;
    noticeKey_.clear();
    setShownAt(std::nullopt);
    emit inputChanged();
    window_.hide();

    std::optional<QString> reply;
    try {
        // What the user typed goes only to a main instance that has just proved the secret:
        // whatever else holds its port (the main instance gone) is told nothing.
        if (hooks_.sendToMain) {
            const bool proven = co_await mainProvesSecret();
            if (!self) {
                QuickPromptHandOver::discard(submission.attachments, folder);
                co_return false;
            }
            if (proven)
                reply = co_await hooks_.sendToMain(submission.toCommand(), P::kSubmitTimeout);
            else
                logger_->warning(QStringLiteral("QuickPromptStandalone: the main instance's port "
                                                "did not prove the secret; nothing was sent"));
        }
    } catch (const std::exception &error) {
        if (self)
            logger_->warning(QStringLiteral("QuickPromptStandalone: _handleSubmit error: ") +
                             QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return false;
    submitting_ = false;
    if (reply == QLatin1String("OK")) {
        clearSent(sentText, sentProject, sentAttachments);
        co_return true;
    }
    // The main instance did not take it: everything stays, and the user is told.
    QuickPromptHandOver::discard(submission.attachments, options_.handOverFolder);
    logger_->warning(QStringLiteral("QuickPromptStandalone: the main instance did not take the "
                                    "prompt; it stays in the window"));
    noticeKey_ = kSubmitFailed;
    emit inputChanged();
    positionAndShow();
    co_return false;
}

QCoro::Task<bool> QuickPromptStandalone::mainProvesSecret()
{
    // Sealed here, so that the answer's proof can be checked against this nonce; given the
    // submit's time, since the main instance answers from its GUI thread.
    const QString secret = hooks_.secret ? hooks_.secret() : QString();
    const QJsonObject ping = InstanceProof::seal(actionCommand("PING"), secret);
    const std::optional<QString> pong = co_await hooks_.sendToMain(ping, P::kSubmitTimeout);
    if (!pong)
        co_return false;
    co_return InstanceProof::isPingReply(*pong, ping, secret);
}

void QuickPromptStandalone::clearSent(const QString &text,
                                      const std::optional<QJsonObject> &project,
                                      const QList<AiPromptAttachment> &attachments)
{
    const bool textSent = promptText_ == text;
    if (textSent)
        promptText_.clear();
    if (taggedProject_ == project)
        taggedProject_.reset();
    attachments_.removeIf([&attachments](const AiPromptAttachment &attachment) {
        return std::any_of(
            attachments.cbegin(), attachments.cend(),
            [&attachment](const AiPromptAttachment &sent) { return sent.id == attachment.id; });
    });
    noticeKey_.clear();
    // A fresh input (caret, height) only when nothing newer was typed into it.
    if (textSent) {
        ++inputKey_;
        emit inputKeyChanged();
    }
    emit inputChanged();
}

QCoro::Task<> QuickPromptStandalone::watchdogTick()
{
    if (watchdogBusy_ || !hooks_.probeMain)
        co_return;
    watchdogBusy_ = true;
    QPointer<QuickPromptStandalone> self(this);
    const bool reachable = co_await hooks_.probeMain(kWatchdogConnectTimeout);
    if (!self)
        co_return;
    watchdogBusy_ = false;
    // Without its main instance nothing typed here can be sent anywhere; a worker that stayed
    // would only hold its port against the next start.
    if (reachable)
        co_return;
    logger_->info(QStringLiteral(
        "QuickPromptStandalone: Primary instance unreachable. Terminating worker watchdog."));
    watchdog_.stop();
    if (hooks_.exit)
        hooks_.exit(0);
}

QVariantList QuickPromptStandalone::projectValues() const
{
    QVariantList values;
    for (const QJsonObject &project : projects_)
        values.append(projectValue(project));
    return values;
}

QVariantList QuickPromptStandalone::modelValues() const
{
    return aiModelValues(models_);
}

QVariantMap QuickPromptStandalone::selectedModelValue() const
{
    return aiModelValue(selectedModel_);
}

QVariantMap QuickPromptStandalone::taggedProjectValue() const
{
    return taggedProject_ ? projectValue(*taggedProject_) : QVariantMap();
}

QVariantList QuickPromptStandalone::attachmentValues() const
{
    return aiAttachmentValues(attachments_);
}

void QuickPromptStandalone::setPromptText(const QString &text)
{
    if (text == promptText_)
        return;
    promptText_ = text;
    emit inputChanged();
}

void QuickPromptStandalone::selectModelById(const QString &id)
{
    for (const AiModel &model : std::as_const(models_)) {
        if (model.id == id) {
            selectedModel_ = model;
            emit dataChanged();
            return;
        }
    }
}

void QuickPromptStandalone::tagProject(const QVariantMap &project)
{
    const QString id = project.value(QStringLiteral("id")).toString();
    if (id.isEmpty())
        return;
    for (const QJsonObject &known : std::as_const(projects_)) {
        if (P::projectId(known) == id) {
            taggedProject_ = known;
            emit inputChanged();
            return;
        }
    }
}

void QuickPromptStandalone::clearTaggedProject()
{
    taggedProject_.reset();
    emit inputChanged();
}

void QuickPromptStandalone::addAttachment(const QVariant &attachment)
{
    if (!attachment.canConvert<AiPromptAttachment>())
        return;
    attachments_.append(attachment.value<AiPromptAttachment>());
    emit inputChanged();
}

void QuickPromptStandalone::removeAttachment(const QString &id)
{
    attachments_.removeIf([&id](const AiPromptAttachment &a) { return a.id == id; });
    emit inputChanged();
}

void QuickPromptStandalone::showErrorNotice(const QString &key)
{
    if (hooks_.showErrorNotice)
        hooks_.showErrorNotice(key);
}

void QuickPromptStandalone::pickFiles(bool imagesOnly)
{
    QCoro::connect(pick(imagesOnly), this, [] {});
}

QCoro::Task<> QuickPromptStandalone::pick(bool imagesOnly)
{
    pickingFiles_ = true;
    QPointer<QuickPromptStandalone> self(this);
    QList<AiPromptAttachment> picked;
    try {
        picked = co_await AiAttachmentService::pickFiles(*this, dialog_, *logger_, imagesOnly);
    } catch (...) {
    }
    if (!self)
        co_return;
    pickingFiles_ = false;
    if (picked.isEmpty())
        co_return;
    attachments_.append(picked);
    emit inputChanged();
}

void QuickPromptStandalone::answerFileDialog(const QList<QUrl> &addresses)
{
    dialog_.answer(addresses);
}

void QuickPromptStandalone::dropFiles(const QList<QUrl> &addresses)
{
    QCoro::connect(drop(addresses), this, [] {});
}

QCoro::Task<> QuickPromptStandalone::drop(QList<QUrl> addresses)
{
    QList<AiDroppedFile> files;
    for (const QUrl &address : std::as_const(addresses))
        if (address.isLocalFile())
            files.append({address.toLocalFile(), std::nullopt, std::nullopt});
    QPointer<QuickPromptStandalone> self(this);
    const QList<AiPromptAttachment> dropped =
        co_await AiAttachmentService::fromDroppedFiles(*this, files);
    if (!self || dropped.isEmpty())
        co_return;
    attachments_.append(dropped);
    emit inputChanged();
}

} // namespace vesk
