#pragma once

#include "project_model.h"
#include "project_page_services.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

namespace vesk {

// The create-project dialog's fields and its submit. Lives as long as the dialog; after the
// wait it touches the dialog only while it is still open.
class ProjectCreateDialogController : public QObject
{
    Q_OBJECT

public:
    explicit ProjectCreateDialogController(ProjectPageServices services, QObject *parent = nullptr)
        : QObject(parent), services_(std::move(services))
    {}

    QString name{};
    QString description{};
    QString iconName{};
    std::optional<QColor> color{};

    QString errorText() const { return errorText_; }
    bool isSubmitting() const { return submitting_; }
    void dismiss() { open_ = false; }

    // Offline: only the warning, the fields kept. A blank name: the name-required text and the
    // focus on the name, nothing sent. Otherwise creates the project (a blank description is
    // none) and, while open, says so and asks to close with it; a failure shows its text in
    // the dialog and lets the user try again.
    QCoro::Task<> submit();

Q_SIGNALS:
    void changed();
    void focusNameRequested();
    void closeRequested(const vesk::ProjectModel &project);

private:
    ProjectPageServices services_;
    QString errorText_;
    bool submitting_ = false;
    bool open_ = true;
};

} // namespace vesk
