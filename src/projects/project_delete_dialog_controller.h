#pragma once

#include "project_model.h"
#include "project_page_services.h"

#include "core/locale/bidi_text.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>

namespace vesk {

// The delete-project dialog's confirm. Lives as long as the dialog.
class ProjectDeleteDialogController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProjectScreens")
    Q_PROPERTY(bool busy READ isBusy NOTIFY changed)
    Q_PROPERTY(QString projectName READ projectName CONSTANT)

public:
    ProjectDeleteDialogController(ProjectPageServices services, ProjectModel project,
                                  QObject *parent = nullptr)
        : QObject(parent), services_(std::move(services)), project_(std::move(project))
    {}

    const ProjectModel &project() const { return project_; }
    bool isBusy() const { return busy_; }
    // Quoted inside the confirmation's sentence.
    QString projectName() const { return isolatedText(project_.name); }
    Q_INVOKABLE void confirmDelete() { confirm(); }
    Q_INVOKABLE void dismiss() { open_ = false; }

    // Offline: only the warning. Otherwise busy until the shell answers; success says so and
    // asks to close with true; a failure clears the busy flag and shows the message (a project
    // the server only archived says that it was archived).
    QCoro::Task<> confirm();

Q_SIGNALS:
    void changed();
    void closeRequested(bool deleted);

private:
    ProjectPageServices services_;
    ProjectModel project_;
    bool busy_ = false;
    bool open_ = true;
};

} // namespace vesk
