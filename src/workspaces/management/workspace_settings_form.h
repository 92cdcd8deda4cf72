#pragma once

#include "core/locale/bidi_text.h"
#include "ui_kit/input/app_text_controller.h"
#include "workspaces/data/workspace_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <optional>

namespace vesk {

class WorkspaceManagementController;

// The settings tab's fields (name, address slug, description) against the values last saved,
// and the danger zone's choice between leaving and deleting. The fields start from the
// workspace: the slug is the name in lower case with "-" for blanks, the description the
// stored instructions (empty when none), so that saving the name alone never overwrites them.
// A save counts only once the server took it: the success notice and the new saved values
// follow the server's answer, and a failure keeps the edits unsaved.
class WorkspaceSettingsForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the management dialog")
    Q_PROPERTY(vesk::AppTextController *name READ name CONSTANT)
    Q_PROPERTY(vesk::AppTextController *slug READ slug CONSTANT)
    Q_PROPERTY(vesk::AppTextController *description READ description CONSTANT)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    // The danger zone shows unless an owner is, oddly, not a manager; an owner deletes, anyone
    // else leaves.
    Q_PROPERTY(bool showsDangerZone READ showsDangerZone NOTIFY changed)
    Q_PROPERTY(bool ownerDeletes READ ownerDeletes NOTIFY changed)
    Q_PROPERTY(QString workspaceName READ workspaceName NOTIFY changed)

public:
    explicit WorkspaceSettingsForm(WorkspaceManagementController &dialog);

    AppTextController *name() const { return name_; }
    AppTextController *slug() const { return slug_; }
    AppTextController *description() const { return description_; }
    bool hasChanges() const;
    bool saving() const { return saving_; }
    bool showsDangerZone() const;
    bool ownerDeletes() const { return workspace_.isOwner(); }
    // For the leave and delete confirmations, which quote it inside their sentence.
    QString workspaceName() const { return isolatedText(workspace_.name); }

    static QString slugOf(const QString &name);

    // The dialog's workspace; an unequal one (another id or pin state) resets the fields.
    void setWorkspace(const WorkspaceModel &workspace);
    // Fields and saved values from the workspace, edits dropped.
    void resetInitialValues(const WorkspaceModel &workspace);

    // Nothing without a change or with a blank name; otherwise hands the trimmed fields to the
    // dialog's save and answers whether the server took them.
    QCoro::Task<bool> save();
    Q_INVOKABLE void discardChanges();

Q_SIGNALS:
    void changed();

private:
    void setTexts(const QString &name, const QString &slug, const QString &description);

    WorkspaceManagementController &dialog_;
    AppTextController *name_;
    AppTextController *slug_;
    AppTextController *description_;
    WorkspaceModel workspace_;
    bool hasWorkspace_ = false;
    QString savedName_;
    QString savedSlug_;
    QString savedDescription_;
    bool saving_ = false;
};

} // namespace vesk
