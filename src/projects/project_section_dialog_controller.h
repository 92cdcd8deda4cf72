#pragma once

#include "project_model.h"
#include "project_page_services.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <optional>

namespace vesk {

// The section dialog: creates a section or edits one, and hands the record back through
// `submitted`. The confirm is possible only with a name that is not blank and, when editing,
// a real change; while something changed, only the dialog's buttons close it.
class ProjectSectionDialogController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProjectSettingsDialogController")
    Q_PROPERTY(bool editing READ isEditing CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)

public:
    ProjectSectionDialogController(ProjectPageServices services, QString projectId,
                                   std::optional<ProjectSection> section,
                                   QObject *parent = nullptr);

    bool isEditing() const { return section_.has_value(); }
    QString name() const { return name_; }
    QString description() const { return description_; }
    // A name that is not blank clears a shown name error.
    void setName(const QString &text);
    void setDescription(const QString &text);
    QString nameError() const { return nameError_; }
    // The trimmed texts differ from those the dialog opened with.
    bool hasChanges() const;
    bool canSubmit() const;

    // A blank name shows the name-required text; an edit without a change does nothing;
    // otherwise the record goes out through `submitted` and the dialog asks to close.
    Q_INVOKABLE void submit();
    // Enter in the name field: submits only while the confirm is possible.
    Q_INVOKABLE void submitIfReady();

Q_SIGNALS:
    void changed();
    void submitted(const vesk::ProjectSection &section);
    void closeRequested();

private:
    ProjectPageServices services_;
    QString projectId_;
    std::optional<ProjectSection> section_;
    QString initialName_;
    QString initialDescription_;
    QString name_;
    QString description_;
    QString nameError_;
};

// The workflow dialog: creates a workflow or edits one, with the section it is listed in
// chosen from the project's sections, and hands the record back through `submitted`.
class ProjectWorkflowDialogController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProjectSettingsDialogController")
    Q_PROPERTY(bool editing READ isEditing CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(QString sectionId READ sectionId WRITE setSectionId NOTIFY changed)
    // Maps: id, name, in the project's order.
    Q_PROPERTY(QVariantList sectionRows READ sectionRows CONSTANT)
    // The name of the section the picker shows: the selected one, else the first.
    Q_PROPERTY(QString sectionName READ sectionName NOTIFY changed)
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)

public:
    // The first section preselected is the edited workflow's, else `initialSectionId`, else the
    // first of `sections`, else none.
    ProjectWorkflowDialogController(ProjectPageServices services, QString projectId,
                                    QList<ProjectSection> sections,
                                    std::optional<ProjectWorkflow> workflow,
                                    QString initialSectionId = {}, QObject *parent = nullptr);

    bool isEditing() const { return workflow_.has_value(); }
    QString name() const { return name_; }
    QString description() const { return description_; }
    QString sectionId() const { return sectionId_; }
    void setName(const QString &text);
    void setDescription(const QString &text);
    void setSectionId(const QString &id);
    QVariantList sectionRows() const;
    QString sectionName() const;
    QString nameError() const { return nameError_; }
    // The trimmed texts or the chosen section differ from those the dialog opened with.
    bool hasChanges() const;
    // Also needs a chosen section.
    bool canSubmit() const;

    Q_INVOKABLE void submit();
    Q_INVOKABLE void submitIfReady();

Q_SIGNALS:
    void changed();
    void submitted(const vesk::ProjectWorkflow &workflow);
    void closeRequested();

private:
    ProjectPageServices services_;
    QString projectId_;
    QList<ProjectSection> sections_;
    std::optional<ProjectWorkflow> workflow_;
    QString initialName_;
    QString initialDescription_;
    QString initialSectionId_;
    QString name_;
    QString description_;
    QString sectionId_;
    QString nameError_;
};

} // namespace vesk
