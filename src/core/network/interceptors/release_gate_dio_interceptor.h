#pragma once

#include "core/network/api_interceptor.h"
#include "core/network/release_gate.h"

#include <memory>

namespace vesk {

class AppLogger;

// First member of the shared client's chain: holds requests while the release gate is
// pending and rejects them as cancelled while it is blocked. The release check itself and
// installer downloads always pass.
class ReleaseGateDioInterceptor : public ApiInterceptor
{
public:
    ReleaseGateDioInterceptor(ReleaseGate &gate, std::shared_ptr<AppLogger> logger)
        : gate_(gate), logger_(std::move(logger))
    {}

    QString name() const override { return QStringLiteral("ReleaseGateDioInterceptor"); }
    QCoro::Task<> onRequest(ApiRequest &request) override;

    static bool isExempt(const QString &path);

private:
    ReleaseGate &gate_;
    std::shared_ptr<AppLogger> logger_;
};

} // namespace vesk
