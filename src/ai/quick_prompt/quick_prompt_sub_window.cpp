#include "ai/quick_prompt/quick_prompt_sub_window.h"

#include <QJsonArray>
#include <QTimer>

#include <exception>

namespace vesk {

namespace P = QuickPromptProtocol;
using plugins::WindowChannel;

namespace {

QuickPromptStandalone::Options subWindowOptions()
{
    QuickPromptStandalone::Options options;
    options.hidden = true;
    options.blurGrace = QuickPromptSubWindow::kBlurGrace;
    return options;
}

// The argument as a JSON object, whichever form the caller gave it in.
std::optional<QJsonObject> objectArgument(const QVariant &argument)
{
    if (argument.typeId() == QMetaType::QJsonObject)
        return argument.toJsonObject();
    if (argument.typeId() == QMetaType::QVariantMap)
        return QJsonObject::fromVariantMap(argument.toMap());
    return std::nullopt;
}

} // namespace

QuickPromptSubWindow::QuickPromptSubWindow(QuickPromptWindowHost &window, QObject *channelWindow,
                                           Hooks hooks, std::shared_ptr<AppLogger> logger,
                                           QObject *parent)
    : QuickPromptStandalone(window, std::move(hooks), subWindowOptions(), std::move(logger),
                            parent),
      channelWindow_(channelWindow)
{}

QuickPromptSubWindow::~QuickPromptSubWindow()
{
    if (channelWindow_)
        WindowChannel::removeHandler(channelName(), channelWindow_);
}

void QuickPromptSubWindow::start()
{
    WindowChannel::setHandler(channelName(), channelWindow_,
                              [this](const QString &method, const QVariant &argument) {
                                  return handleChannelCall(method, argument);
                              });
    invokeChannel(QStringLiteral("ready"));
}

void QuickPromptSubWindow::windowReady()
{
    invokeChannel(QStringLiteral("ready"));
}

WindowChannel::Result QuickPromptSubWindow::handleChannelCall(const QString &method,
                                                              const QVariant &argument)
{
    if (method == QLatin1String("syncData")) {
        // Anything but an object changes nothing, and is answered as taken all the same.
        if (const std::optional<QJsonObject> metadata = objectArgument(argument))
            applyMetadata(*metadata);
        return {true};
    }
    if (method == QLatin1String("show")) {
        if (const std::optional<QString> error = show())
            return WindowChannel::Result::failure(*error);
        return {true};
    }
    if (method == QLatin1String("hide")) {
        hideWindow(false, true);
        return {true};
    }
    return {};
}

std::optional<QString> QuickPromptSubWindow::show()
{
    const std::optional<QRect> area = window_.primaryWorkArea();
    if (!area)
        return QStringLiteral("no primary display to place the quick prompt on");
    window_.showAt(QRect(area->left() + (area->width() - kWidth) / 2,
                         area->top() + area->height() - kHeight - kBottomMargin, kWidth, kHeight));
    setShownAt(now());
    focusInputSoon();
    return std::nullopt;
}

void QuickPromptSubWindow::focusInputSoon()
{
    QTimer::singleShot(0, this, [this] { emit focusInputRequested(); });
    QTimer::singleShot(kRefocusDelay, this, [this] { emit focusInputRequested(); });
}

void QuickPromptSubWindow::windowActiveChanged(bool active)
{
    if (active)
        QTimer::singleShot(0, this, [this] { emit focusInputRequested(); });
    else
        QuickPromptStandalone::windowActiveChanged(active);
}

void QuickPromptSubWindow::notifyHidden()
{
    invokeChannel(QStringLiteral("onHide"));
}

QCoro::Task<bool> QuickPromptSubWindow::handleSubmit()
{
    const QString prompt = promptText_.trimmed();
    if (prompt.isEmpty() && attachments_.isEmpty() && !taggedProject_)
        co_return false;
    QJsonArray attachments;
    for (const AiPromptAttachment &attachment : std::as_const(attachments_))
        attachments.append(attachment.toJson());
    const QJsonObject submission{
        {QStringLiteral("prompt"), prompt},
        {QStringLiteral("projectId"),
         taggedProject_ ? QJsonValue(P::projectId(*taggedProject_)) : QJsonValue()},
        {QStringLiteral("modelId"), selectedModel_.id},
        {QStringLiteral("attachments"), attachments}};
    setShownAt(std::nullopt);
    window_.hide();
    clearInput();
    emit inputChanged();
    invokeChannel(QStringLiteral("submit"), submission);
    co_return true;
}

void QuickPromptSubWindow::invokeChannel(const QString &method, const QVariant &argument)
{
    const QString call = QStringLiteral("[QuickPromptSubWindow] Channel invokeMethod \"") + method +
                         QStringLiteral("\"");
    try {
        const WindowChannel::Result result =
            WindowChannel::invoke(channelName(), channelWindow_, method, argument);
        if (!result.ok())
            qDebug().noquote() << call + QStringLiteral(" suppressed: ") + result.error;
    } catch (const std::exception &error) {
        qDebug().noquote() << call + QStringLiteral(" catch suppressed: ") +
                                  QString::fromUtf8(error.what());
    }
}

} // namespace vesk
