#pragma once

#include "core/providers/provider_container.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vesk {

// Whether a full refresh or a workspace switch runs. A count, not a flag: a switch that ends
// while a refresh still runs must not clear the refresh's mark (a second refresh would then
// be let in beside it).
class AppRefreshProgress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window, made by its container")
    Q_PROPERTY(bool inProgress READ inProgress NOTIFY inProgressChanged)

public:
    // Marks one run for as long as it lives.
    class Hold
    {
    public:
        explicit Hold(AppRefreshProgress &progress);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        QPointer<AppRefreshProgress> progress_;
    };

    explicit AppRefreshProgress(QObject *parent = nullptr) : QObject(parent) {}

    bool inProgress() const { return running_ > 0; }
    int running() const { return running_; }

Q_SIGNALS:
    void inProgressChanged();

private:
    void add(int delta);

    int running_ = 0;
};

extern const Provider<AppRefreshProgress> appRefreshProgressProvider;

} // namespace vesk
