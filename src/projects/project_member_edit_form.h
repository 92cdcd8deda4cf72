#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// The edit-member dialog's choice: a role and a job title, against the values the dialog
// opened with. A job title is compared trimmed. QML makes one per dialog.
class ProjectMemberEditForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // An AppProjectMemberRole value.
    Q_PROPERTY(int initialRole READ initialRole WRITE setInitialRole NOTIFY changed)
    Q_PROPERTY(QString initialJobTitle READ initialJobTitle WRITE setInitialJobTitle NOTIFY changed)
    Q_PROPERTY(int role READ role WRITE setRole NOTIFY changed)
    Q_PROPERTY(QString jobTitle READ jobTitle WRITE setJobTitle NOTIFY changed)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)

public:
    using QObject::QObject;

    int initialRole() const { return initialRole_; }
    // Also the current choice: the dialog starts from the member's values.
    void setInitialRole(int role);
    QString initialJobTitle() const { return initialJobTitle_; }
    void setInitialJobTitle(const QString &title);
    int role() const { return role_; }
    void setRole(int role);
    QString jobTitle() const { return jobTitle_; }
    void setJobTitle(const QString &title);

    bool hasChanges() const
    {
        return role_ != initialRole_ || jobTitle_.trimmed() != initialJobTitle_;
    }
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void changed();

private:
    int initialRole_ = 1;
    QString initialJobTitle_;
    int role_ = 1;
    QString jobTitle_;
};

} // namespace vesk
