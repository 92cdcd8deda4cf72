#include "app/quick_prompt_wiring.h"

#include "ai/data/ai_cache_service.h"
#include "ai/quick_prompt/quick_prompt_standalone.h"
#include "ai/quick_prompt/quick_prompt_sub_window.h"
#include "app/window_theme.h"
#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/socket_connect.h"
#include "core/storage/keychain_protected_store.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/secure_storage_service.h"
#include "desktop/hotkey/win32_focus_helper.h"
#include "desktop/single_instance_service.h"
#include "ui_kit/overlays/app_toasts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHostAddress>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegion>
#include <QScreen>
#include <QTcpSocket>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>
#include <utility>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace vesk::QuickPromptWiring {

namespace {

const QString kTitle = QStringLiteral("Vesk Quick Prompt");
const QUrl kWindowUrl(QStringLiteral("qrc:/Vesk/Ai/QuickPrompt/QuickPromptWindow.qml"));

// The quick prompt's window: frameless, above every other window, out of the taskbar. The
// worker is a background process and takes the foreground before it shows; the extra window
// belongs to the process the user works in. `beforeFirstShow` runs once, just before the
// window first shows.
class ViewHost : public QuickPromptWindowHost
{
public:
    ViewHost(QQuickView *view, bool takesForeground, std::function<void()> beforeFirstShow = {})
        : view_(view), takesForeground_(takesForeground),
          beforeFirstShow_(std::move(beforeFirstShow))
    {}

    std::optional<QRect> primaryWorkArea() override
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return std::nullopt;
        const QRect area = screen->availableGeometry();
        return area.isValid() ? std::optional(area) : std::optional(screen->geometry());
    }
    void showAt(const QRect &bounds) override
    {
        view_->setGeometry(bounds);
        present();
    }
    void showCentred(const QSize &size) override
    {
        view_->resize(size);
        if (QScreen *screen = view_->screen())
            view_->setPosition(screen->geometry().center() -
                               QPoint(size.width(), size.height()) / 2);
        present();
    }
    void hide() override { view_->hide(); }
    void focus() override
    {
        view_->raise();
        view_->requestActivate();
    }
    void takeForeground() override
    {
        if (takesForeground_)
            Win32FocusHelper::stealFocus(*AppLogger::instance());
    }

private:
    void present()
    {
        if (beforeFirstShow_)
            std::exchange(beforeFirstShow_, {})();
        if (view_->windowState() & Qt::WindowMinimized)
            view_->setWindowState(Qt::WindowNoState);
        view_->show();
        focus();
    }

    QQuickView *view_;
    bool takesForeground_;
    std::function<void()> beforeFirstShow_;
};

// The window's visible shape: the pieces of the prompt (the visible children of the item named
// "quickPromptShape", each rounded by its own `radius`, else by the shape's) and every popup
// open above it.
QRegion visibleShape(QQuickView *window)
{
    QRegion region;
    const QQuickItem *root = window->rootObject();
    if (!root)
        return region;
    const auto addRounded = [&region](const QQuickItem *item, qreal radius) {
        const QRectF bounds = item->mapRectToScene(item->boundingRect());
        if (!item->isVisible() || bounds.isEmpty())
            return;
        QPainterPath outline;
        outline.addRoundedRect(bounds, radius, radius);
        region += QRegion(outline.toFillPolygon().toPolygon());
    };
    if (auto *shape = root->findChild<QQuickItem *>(QStringLiteral("quickPromptShape"))) {
        for (const QQuickItem *piece : shape->childItems()) {
            const QVariant own = piece->property("radius");
            addRounded(piece, own.isValid() ? own.toReal() : shape->property("radius").toReal());
        }
    }
    // Popups live in the window's overlay, beside the root item, rounded as their backgrounds.
    for (const QQuickItem *layer : window->contentItem()->childItems()) {
        if (layer == root)
            continue;
        for (const QQuickItem *popup : layer->childItems()) {
            const auto *background = popup->property("background").value<QQuickItem *>();
            addRounded(popup, background ? background->property("radius").toReal() : 0);
        }
    }
    return region;
}

void prepareWindow(QQuickView *window)
{
    window->setTitle(kTitle);
    window->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    window->resize(QuickPromptStandalone::kWidth, QuickPromptStandalone::kHeight);
    window->setResizeMode(QQuickView::SizeRootObjectToView);
    window->setColor(Qt::transparent);
#ifndef Q_OS_WIN
    // An X server without a compositor shows a transparent window black: the window is cut to
    // what it shows, measured as each frame begins, and clicks beside it reach the windows
    // below, as they do through a transparent one.
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [window] {
        const QRegion shape = visibleShape(window);
        if (!shape.isEmpty() && shape != window->mask())
            window->setMask(shape);
    });
#endif
}

// The cached models and projects of the last active workspace.
void loadCaches(QuickPromptStandalone &prompt, const std::shared_ptr<AppLogger> &logger)
{
    try {
        static auto *storage =
            new SecureStorageService(std::make_shared<KeychainProtectedStore>(), logger);
        static auto *cache = new LocalCacheService(logger, storage);
        static auto *aiCache = new AiCacheService(*cache);
        const std::optional<QString> workspace = storage->lastActiveWorkspaceId();
        if (!workspace)
            return;
        prompt.loadInitialState(
            aiCache->getCachedModels(*workspace).value_or(QList<AiModel>()),
            cache->getCachedProjects(*workspace).value_or(QList<QJsonObject>()));
    } catch (...) {
    }
}

// What both forms hand their prompt: the translations, the theme and the toasts of the window.
void fillWindowHooks(QuickPromptStandalone::Hooks &hooks, QQuickView *window,
                     TranslationService &translations, WindowTheme *theme)
{
    hooks.switchLanguage = [&translations](const QString &code) {
        if (TranslationService::supportedLocales().contains(code))
            translations.setLocale(code);
    };
    hooks.currentLanguage = [&translations] { return translations.language(); };
    hooks.applyTheme = [theme](const QString &mode) {
        theme->controller().setMode(
            WindowTheme::firstModeFromArgument(mode).value_or(ThemeMode::System));
    };
    hooks.showErrorNotice = [window, &translations](const QString &key) {
        static const int toastsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppToasts");
        if (auto *toasts = window->engine()->singletonInstance<AppToasts *>(toastsType))
            toasts->show(translations.translate(key), ColorRole::Error);
    };
}

// Puts the prompt into the window, which owns it (and its host); the window's view is made
// now, or later by whoever is handed `makeView`.
void showPrompt(QQuickView *window, QuickPromptStandalone *prompt,
                std::unique_ptr<QuickPromptWindowHost> host, bool makeView = true)
{
    QObject::connect(prompt, &QObject::destroyed, [host = host.release()] { delete host; });
    QObject::connect(window, &QWindow::activeChanged, prompt,
                     [prompt, window] { prompt->windowActiveChanged(window->isActive()); });
    window->setInitialProperties(
        {{QStringLiteral("prompt"), QVariant::fromValue<QObject *>(prompt)}});
    if (makeView)
        window->setSource(kWindowUrl);
}

} // namespace

void startWorker(QQuickView *window, TranslationService &translations,
                 SystemColorScheme *colorScheme, const ProcessStart &start)
{
#ifndef Q_OS_WIN
    // The main instance reads this process's error output; once it is gone, a log line must
    // not end the process that may hold the user's unsent prompt.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    translations.initialize(start.language.value_or(QStringLiteral("fa")));
    std::shared_ptr<AppLogger> logger = AppLogger::instance();
    auto *theme = new WindowTheme(window->engine(), colorScheme, logger,
                                  WindowTheme::firstModeFromArgument(start.theme), window);
    prepareWindow(window);

    QuickPromptStandalone::Hooks hooks;
    hooks.sendToMain = [logger](QJsonObject command, std::chrono::milliseconds timeout) {
        return SingleInstanceService::sendJsonCommand(std::move(command), timeout, *logger,
                                                      SingleInstanceService::kMainPort);
    };
#ifndef Q_OS_WIN
    const pid_t parent = ::getppid();
#endif
    hooks.probeMain = [=](std::chrono::milliseconds timeout) -> QCoro::Task<bool> {
#ifndef Q_OS_WIN
        // A killed main instance leaves its worker to another parent, and whatever answers
        // its port by then is not it.
        if (::getppid() != parent)
            co_return false;
#endif
        QTcpSocket socket;
        const SocketConnectResult result =
            co_await connectSocket(socket, QHostAddress(QHostAddress::LocalHost),
                                   SingleInstanceService::kMainPort, timeout);
        socket.abort();
        co_return result.connected;
    };
    hooks.secret = [] { return SingleInstanceService::readSecret(); };
    hooks.exit = [](int code) { QCoreApplication::exit(code); };
    fillWindowHooks(hooks, window, translations, theme);
    QuickPromptStandalone::Options options;
    options.hidden = start.hidden;
    // A worker started hidden waits, mostly for its whole life, for a show that may never
    // come: its view (the prompt's controls, their modules and the file dialog's) is made as
    // it first shows, which takes a fraction of a second, instead of being held from the start.
    const bool deferView = start.hidden;
    auto host = std::make_unique<ViewHost>(
        window, true,
        deferView ? std::function<void()>([window] { window->setSource(kWindowUrl); })
                  : std::function<void()>());
    auto *prompt =
        new QuickPromptStandalone(*host, std::move(hooks), std::move(options), logger, window);
    showPrompt(window, prompt, std::move(host), !deferView);
    loadCaches(*prompt, logger);
    QCoro::connect(prompt->start(), prompt, [](bool serving) {
        // Nobody could reach a worker without its port: it ends with an error code.
        if (!serving)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(2); });
    });
}

void startSubWindow(QQuickView *window, TranslationService &translations,
                    SystemColorScheme *colorScheme)
{
    translations.initialize(QStringLiteral("fa"));
    std::shared_ptr<AppLogger> logger = AppLogger::instance();
    auto *theme = new WindowTheme(window->engine(), colorScheme, logger, std::nullopt, window);
    QuickPromptStandalone::Hooks hooks;
    fillWindowHooks(hooks, window, translations, theme);
    auto host = std::make_unique<ViewHost>(window, false);
    auto *prompt = new QuickPromptSubWindow(*host, window, std::move(hooks), logger, window);
    // Its handler is on the channel and "ready" said before the window is prepared.
    prompt->start();
    prepareWindow(window);
    showPrompt(window, prompt, std::move(host));
    const auto ready = [prompt = QPointer<QuickPromptSubWindow>(prompt)] {
        if (prompt)
            prompt->windowReady();
    };
    if (window->status() == QQuickView::Ready)
        QTimer::singleShot(0, prompt, ready);
    else
        QObject::connect(window, &QQuickView::statusChanged, prompt,
                         [ready](QQuickView::Status status) {
                             if (status == QQuickView::Ready)
                                 ready();
                         });
}

} // namespace vesk::QuickPromptWiring
