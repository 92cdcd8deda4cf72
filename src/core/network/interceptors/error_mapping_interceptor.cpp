/*
 * Swaps in the mapped text and lets the error continue; an empty mapping leaves the original
 * message in place.
 */
#include "core/network/interceptors/error_mapping_interceptor.h"

#include "core/network/error_mapping.h"

namespace vesk {

QCoro::Task<std::optional<ApiResponse>> ErrorMappingInterceptor::onError(ApiError &error)
{
    const QString message = mapErrorToMessage(error, translations_);
    if (!message.isEmpty())
        error = error.withMessage(message);
    co_return std::nullopt;
}

} // namespace vesk
