#pragma once

#include "core/network/api_interceptor.h"
#include "core/network/release_gate.h"

namespace vesk {

// First member of the shared client's chain: holds requests while the release gate is
// pending and rejects them as cancelled while it is blocked. The release check itself and
// installer downloads always pass.
class ReleaseGateDioInterceptor : public ApiInterceptor
{
public:
    explicit ReleaseGateDioInterceptor(ReleaseGate &gate) : gate_(gate) {}

    QString name() const override { return QStringLiteral("ReleaseGateDioInterceptor"); }
    QCoro::Task<> onRequest(ApiRequest &request) override;

    static bool isExempt(const QString &path);

private:
    ReleaseGate &gate_;
};

} // namespace vesk
