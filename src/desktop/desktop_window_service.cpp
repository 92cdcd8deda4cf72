#include "desktop/desktop_window_service.h"

#include "core/app/app_environment.h"
#include "core/logging/app_logger.h"
#include "plugins/screens_plugin.h"
#include "plugins/window_manager_plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace vesk {

namespace {
constexpr QSize kWindowSize{1366, 768};
constexpr QSize kMinimumSize{800, 600};
} // namespace

DesktopWindowService::DesktopWindowService(plugins::WindowManagerPlugin *window,
                                           plugins::ScreensPlugin *screens,
                                           std::shared_ptr<AppLogger> logger, bool rtl,
                                           QObject *parent)
    : QObject(parent), window_(window), screens_(screens), logger_(std::move(logger)), rtl_(rtl)
{}

void DesktopWindowService::initialize(const QString &title)
{
    if (!window_)
        return;
    window_->setTitle(title);
    window_->setMinimumSize(kMinimumSize);
    window_->resize(kWindowSize);
    window_->center();
#ifdef Q_OS_WIN
    // Rounded corners of the frameless window show the desktop through. X servers without
    // a compositing manager (Xvfb among them) draw an alpha window black, so elsewhere the
    // window stays opaque.
    window_->setTransparentBackground();
#endif
    // The app draws its own header and caption buttons.
    window_->setFrameless(true);
}

void DesktopWindowService::revealWindow()
{
    logger_->info(QStringLiteral("Window revealed and focused."));
    show();
    focus();
}

void DesktopWindowService::focus()
{
    if (window_)
        window_->focus();
}

void DesktopWindowService::show()
{
    if (window_)
        window_->show();
}

void DesktopWindowService::hide()
{
    if (window_)
        window_->hide();
}

void DesktopWindowService::restore()
{
    if (window_)
        window_->restore();
}

void DesktopWindowService::maximize()
{
    if (window_)
        window_->maximize();
}

bool DesktopWindowService::isMaximized() const
{
    return window_ && window_->isMaximized();
}

void DesktopWindowService::startDragging()
{
    if (window_)
        window_->startDragging();
}

void DesktopWindowService::close()
{
    if (window_)
        window_->close();
}

void DesktopWindowService::setPreventClose(bool intercept)
{
    if (window_)
        window_->setPreventClose(intercept);
}

QRect DesktopWindowService::fractionOf(const QRect &workArea, double heightFraction,
                                       double widthFraction, double leftFraction,
                                       double topFraction)
{
    return QRect(int(workArea.x() + workArea.width() * leftFraction),
                 int(workArea.y() + workArea.height() * topFraction),
                 int(workArea.width() * widthFraction), int(workArea.height() * heightFraction));
}

void DesktopWindowService::snap(double topFraction)
{
    // Placement never fails to its caller: a missing window or screen simply does nothing.
    if (!window_ || !screens_)
        return;
    if (window_->isMaximized())
        window_->restore();
    const auto display = screens_->primaryDisplay();
    QRect workArea = display.workArea;
    if (workArea.isEmpty())
        workArea = QRect(QPoint(0, 0), display.frame.size());
    window_->setBounds(fractionOf(workArea, 0.5, 1, 0, topFraction));
}

void DesktopWindowService::snapToTopHalf()
{
    snap(0);
}

void DesktopWindowService::snapToBottomHalf()
{
    snap(0.5);
}

QStringList DesktopWindowService::newWindowArguments(bool rtl)
{
    return {QStringLiteral("--mode=new_window"),
            QStringLiteral("--rtl=") + (rtl ? QStringLiteral("true") : QStringLiteral("false"))};
}

void DesktopWindowService::openNewWindow()
{
    if (isTestMode())
        return;
    const QString executable = QCoreApplication::applicationFilePath();
    const QString folder = QFileInfo(executable).absolutePath();
    logger_->info(QStringLiteral("WindowService: Launching new window: ") + executable +
                  QStringLiteral(" in ") + folder);
    QProcess process;
    process.setProgram(executable);
    process.setArguments(newWindowArguments(rtl_));
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached())
        logger_->warning(QStringLiteral("WindowService.openNewWindow error: ") +
                         process.errorString());
}

void quitApplication(WindowService &window)
{
    window.setPreventClose(false);
    window.close();
    QCoreApplication::exit(0);
}

} // namespace vesk
