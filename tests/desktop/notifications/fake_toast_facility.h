#pragma once

#include "desktop/notifications/toast_facility.h"

#include <QCoro/QCoroSignal>
#include <QList>
#include <QObject>

#include <stdexcept>

namespace vesk::test {

// A toast facility that records what it is asked: initialisations (which can be held open
// until release() and can fail), toasts (which can be refused), and it can click.
class FakeToastFacility : public QObject, public ToastFacility
{
    Q_OBJECT

public:
    QCoro::Task<bool> initialize(const ToastSetup &setup, ResponseHandler onResponse) override
    {
        ++initializations;
        lastSetup = setup;
        handler = std::move(onResponse);
        if (hold)
            co_await qCoro(this, &FakeToastFacility::released);
        if (throwOnInitialize)
            throw std::runtime_error("toast library missing");
        co_return answer;
    }
    std::optional<QString> launchPayload() override { return launched; }
    QCoro::Task<> show(const Toast &toast) override
    {
        if (refuseShow)
            throw std::runtime_error("refused");
        shown.append(toast);
        co_return;
    }

    QCoro::Task<> close(int numericId) override
    {
        closed.append(numericId);
        co_return;
    }

    void release() { Q_EMIT released(); }
    void click(const QString &payload)
    {
        if (handler)
            handler(payload);
    }

    int initializations = 0;
    bool answer = true;
    bool hold = false;
    bool throwOnInitialize = false;
    bool refuseShow = false;
    std::optional<QString> launched;
    ToastSetup lastSetup;
    ResponseHandler handler;
    QList<Toast> shown;
    QList<int> closed;

Q_SIGNALS:
    void released();
};

} // namespace vesk::test
