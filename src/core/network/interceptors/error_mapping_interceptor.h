#pragma once

#include "core/network/api_interceptor.h"

namespace vesk {

// Replaces the message of every failure with the text a user is shown, so that whoever
// catches it already holds a translated message.
class ErrorMappingInterceptor : public ApiInterceptor
{
public:
    QString name() const override { return QStringLiteral("ErrorMappingInterceptor"); }
    QCoro::Task<std::optional<ApiResponse>> onError(ApiError &error) override;
};

} // namespace vesk
