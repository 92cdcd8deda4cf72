#pragma once

#include "desktop/release/release_records.h"

#include <QCoro/QCoroTask>

namespace vesk {

// Where the release answer comes from. Never fails: any failure comes back as the fallback
// answer, which lets the program start.
class ReleaseRepository
{
public:
    virtual ~ReleaseRepository() = default;
    virtual QCoro::Task<ReleaseCheckResponse> checkReleaseStatus(ReleaseIdentity identity) = 0;
};

} // namespace vesk
