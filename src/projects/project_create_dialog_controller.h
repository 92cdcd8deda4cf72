#pragma once

#include "project_model.h"
#include "project_page_services.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>

#include <optional>

namespace vesk {

// The create-project dialog's fields and its submit. Lives as long as the dialog; after the
// wait it touches the dialog only while it is still open.
class ProjectCreateDialogController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProjectScreens")
    Q_PROPERTY(QString name READ nameText WRITE setName NOTIFY changed)
    Q_PROPERTY(QString description MEMBER description NOTIFY changed)
    Q_PROPERTY(QString iconName MEMBER iconName NOTIFY changed)
    Q_PROPERTY(QColor color READ colorValue WRITE setColor NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool submitting READ isSubmitting NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    Q_PROPERTY(bool canDismiss READ canDismiss NOTIFY changed)

public:
    explicit ProjectCreateDialogController(ProjectPageServices services, QObject *parent = nullptr)
        : QObject(parent), services_(std::move(services))
    {}

    // The fields start empty, with the default colour and the "folder" icon.
    QString name{};
    QString description{};
    QString iconName = QStringLiteral("folder");
    std::optional<QColor> color = QColor(0x3D, 0x43, 0x51);

    QString nameText() const { return name; }
    // A shown name error goes once the name is no longer blank.
    void setName(const QString &text);
    QColor colorValue() const { return color.value_or(QColor()); }
    void setColor(const QColor &value);
    // A name that is not blank, and no creation running.
    bool canSubmit() const { return !name.trimmed().isEmpty() && !submitting_; }
    // Anything typed or chosen away from the defaults.
    bool hasChanges() const;
    // A click outside or Escape closes the dialog only when nothing would be lost.
    bool canDismiss() const { return !hasChanges() && !submitting_; }
    Q_INVOKABLE void submitForm() { submit(); }

    QString errorText() const { return errorText_; }
    bool isSubmitting() const { return submitting_; }
    Q_INVOKABLE void dismiss() { open_ = false; }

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
