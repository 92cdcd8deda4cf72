#include "app_file_dialogs.h"

#include "core/logging/app_logger.h"
#include "core/providers/engine_services.h"

#include <QDir>
#include <QQmlComponent>

namespace vesk {

AppFileDialogs::AppFileDialogs(QQmlEngine *engine, std::shared_ptr<AppLogger> logger,
                               QUrl drawnDialog, QObject *parent)
    : QObject(parent), engine_(engine), logger_(std::move(logger)),
      drawnDialog_(std::move(drawnDialog))
{}

AppFileDialogs *AppFileDialogs::create(QQmlEngine *engine, QJSEngine *)
{
    return new AppFileDialogs(engine, EngineServices::of(engine).logger());
}

QUrl AppFileDialogs::startFolder()
{
    return QUrl::fromLocalFile(QDir::homePath());
}

QStringList AppFileDialogs::nameFilters(const QString &label, const QStringList &extensions)
{
    QStringList globs;
    for (const QString &extension : extensions) {
        const QString bare = extension.trimmed().remove(QLatin1Char('.'));
        if (bare.isEmpty())
            continue;
        for (const QString &variant : {bare.toLower(), bare.toUpper()}) {
            const QString glob = QStringLiteral("*.") + variant;
            if (!globs.contains(glob))
                globs.append(glob);
        }
    }
    if (globs.isEmpty())
        return {};
    // Brackets inside the label would end the filter's pattern list early.
    QString name = label.trimmed();
    name.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    return {name + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')')};
}

bool AppFileDialogs::isDrawn()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return false;
#else
    return true;
#endif
}

bool AppFileDialogs::canOpen()
{
    if (canOpen_)
        return *canOpen_;
    if (!isDrawn()) {
        // The system's own dialog is used.
        canOpen_ = true;
        return true;
    }
    if (!engine_) {
        canOpen_ = false;
        return false;
    }
    // Compiled once here; the dialog's own load later takes it from the engine's cache.
    QQmlComponent drawn(engine_, drawnDialog_);
    canOpen_ = drawn.isReady();
    if (!*canOpen_ && logger_)
        logger_->error(QStringLiteral("The file dialog cannot be shown"), drawn.errorString());
    return *canOpen_;
}

} // namespace vesk
