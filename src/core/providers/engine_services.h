#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>

class QQmlEngine;

namespace vesk {

class AppLogger;

// What a window's QML singletons take from the composition root. The root attaches one set to
// each engine before any of its QML loads; a singleton's create() reads the service it wraps
// from the engine it is made for. So nothing QML reaches is a process global, and a test's
// engine can be handed its own. The services are lent: their owner keeps each alive for
// longer than the engine.
class EngineServices : public QObject
{
    Q_OBJECT

public:
    // Attaches a set to the engine, replacing an earlier one; the engine owns it.
    static EngineServices &attach(QQmlEngine *engine, std::shared_ptr<AppLogger> logger);
    // The engine's set. An engine without one is a wiring fault: the process ends, naming it.
    static EngineServices &of(QQmlEngine *engine);

    const std::shared_ptr<AppLogger> &logger() const { return logger_; }

    // Lends a service (one per type) to the engine's singletons.
    template <typename T> EngineServices &lend(T &service)
    {
        services_.insert(T::staticMetaObject.className(), &service);
        return *this;
    }
    // The lent service of that type; a missing one is a wiring fault like a missing set.
    template <typename T> T &get() const
    {
        const char *name = T::staticMetaObject.className();
        auto *service = qobject_cast<T *>(services_.value(name).data());
        if (!service)
            missing(name);
        return *service;
    }

private:
    EngineServices(std::shared_ptr<AppLogger> logger, QObject *parent);
    [[noreturn]] static void missing(const char *what);

    std::shared_ptr<AppLogger> logger_;
    QHash<QByteArray, QPointer<QObject>> services_;
};

} // namespace vesk
