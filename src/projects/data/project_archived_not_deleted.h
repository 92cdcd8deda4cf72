#pragma once

#include "core/network/api_exception.h"

namespace vesk {

// A delete the server refused until the project was archived: the archive went through, the
// second delete did not. The project now exists archived, and whoever shows the failure must
// show that state, not the one from before the delete.
class ProjectArchivedNotDeleted : public ApiException
{
public:
    ProjectArchivedNotDeleted(QString projectId, QString message)
        : ApiException(std::move(message)), projectId_(std::move(projectId))
    {}

    const QString &projectId() const { return projectId_; }

private:
    QString projectId_;
};

} // namespace vesk
