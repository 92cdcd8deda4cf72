#pragma once

#include "project_model.h"
#include "project_page_services.h"

#include <QCoro/QCoroTask>
#include <QObject>

namespace vesk {

// The projects page's archive and pin actions. Lives as long as the page; after every wait it
// acts only while the page is still shown (the object alive and not dismissed).
class ProjectsPageActions : public QObject
{
    Q_OBJECT

public:
    explicit ProjectsPageActions(ProjectPageServices services, QObject *parent = nullptr)
        : QObject(parent), services_(std::move(services))
    {}

    // The page went away: late answers show nothing.
    void dismiss() { shown_ = false; }
    // Quiet: straight to the view model, without the offline warning and without toasts (the
    // project cards of the profile page).
    void setQuiet(bool quiet) { quiet_ = quiet; }
    bool quiet() const { return quiet_; }

    // Offline: only the warning. Otherwise archives (or brings back) server first and says
    // which; a refusal shows the server's message and leaves the project as it was.
    QCoro::Task<> toggleArchive(ProjectModel project);
    // Offline: only the warning. A refused pin is put back and its message shown.
    QCoro::Task<> togglePin(ProjectModel project);

private:
    ProjectPageServices services_;
    bool shown_ = true;
    bool quiet_ = false;
};

} // namespace vesk
