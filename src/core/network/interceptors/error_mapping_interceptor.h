#pragma once

#include "core/network/api_interceptor.h"

namespace vesk {

class TranslationService;

// Replaces the message of every failure with the text a user is shown, so that whoever
// catches it already holds a translated message.
class ErrorMappingInterceptor : public ApiInterceptor
{
public:
    explicit ErrorMappingInterceptor(const TranslationService &translations)
        : translations_(translations)
    {}
    QString name() const override { return QStringLiteral("ErrorMappingInterceptor"); }
    QCoro::Task<std::optional<ApiResponse>> onError(ApiError &error) override;

private:
    const TranslationService &translations_;
};

} // namespace vesk
