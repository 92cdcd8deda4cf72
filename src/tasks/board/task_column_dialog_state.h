#pragma once

#include "tasks/data/task_board_column.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vesk {

class TaskBoardScreenModel;

// The list dialog's form: create a list on the selected board, or edit the name, colour and
// icon of one (`column` set). It tells whether the values changed, whether they can be saved,
// and saves through the board; a refused save keeps the dialog open with the server's "error"
// text (else "tasks.list_save_error") and no success notice.
class TaskColumnDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vesk::TaskBoardScreenModel *screen READ screen WRITE setScreen NOTIFY screenChanged)
    // The edited list's JSON object; empty for a new list.
    Q_PROPERTY(QVariantMap column READ column WRITE setColumn NOTIFY formChanged)
    Q_PROPERTY(bool isEditMode READ isEditMode NOTIFY formChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QColor selectedColor READ selectedColor WRITE setSelectedColor NOTIFY formChanged)
    Q_PROPERTY(QString selectedIcon READ selectedIcon WRITE setSelectedIcon NOTIFY formChanged)
    Q_PROPERTY(QString initialName READ initialName NOTIFY formChanged)
    // A translation key shown under the name field, or empty.
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY formChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY formChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY formChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY formChanged)
    // Tapping outside, Back and Escape close it only without changes and while nothing runs.
    Q_PROPERTY(bool isDismissible READ isDismissible NOTIFY formChanged)
    // The icon choices of projects and lists, in their order.
    Q_PROPERTY(QStringList iconOptions READ iconOptions CONSTANT)

public:
    // The colour of new lists, also what the neutral swatch stores.
    static inline const QColor kDefaultColor = QColor(0x3D, 0x43, 0x51);

    explicit TaskColumnDialogState(QObject *parent = nullptr);

    TaskBoardScreenModel *screen() const { return screen_; }
    void setScreen(TaskBoardScreenModel *screen);
    QVariantMap column() const { return columnJson_; }
    void setColumn(const QVariantMap &column);
    bool isEditMode() const { return column_.has_value(); }
    QString name() const { return name_; }
    void setName(const QString &name);
    QColor selectedColor() const { return selectedColor_; }
    void setSelectedColor(const QColor &color);
    QString selectedIcon() const { return selectedIcon_; }
    void setSelectedIcon(const QString &icon);
    QString initialName() const { return initialName_; }
    QString errorKey() const { return errorKey_; }
    bool isSaving() const { return isSaving_; }
    bool hasChanges() const;
    bool canSubmit() const { return !name_.trimmed().isEmpty() && !isSaving_; }
    bool isDismissible() const { return !hasChanges() && !isSaving_; }
    static QStringList iconOptions();

    // The neutral swatch is chosen for the default colour and for any default colour of the
    // kit; another swatch when the colour is not a default one and has its red, green and blue.
    Q_INVOKABLE bool isSwatchSelected(const QColor &swatch, bool neutral) const;
    Q_INVOKABLE void chooseSwatch(const QColor &swatch, bool neutral);

    // The save button and Enter: refused without the permission (the notice shows), a blank
    // name sets "tasks.list_name_required"; otherwise creates or edits the list.
    Q_INVOKABLE void submit(bool canEdit);
    QCoro::Task<> save(bool canEdit);

Q_SIGNALS:
    void screenChanged();
    void formChanged();
    void focusNameRequested();
    // "success" or "error" and the text; a key when `key` is set.
    void toastRequested(const QString &kind, const QString &text, bool isKey);
    void closeRequested();

private:
    QPointer<TaskBoardScreenModel> screen_;
    QVariantMap columnJson_;
    std::optional<TaskBoardColumn> column_{};
    QString name_;
    QColor selectedColor_ = kDefaultColor;
    QString selectedIcon_;
    QString initialName_;
    QColor initialColor_ = kDefaultColor;
    QString initialIcon_;
    QString errorKey_;
    bool isSaving_ = false;
};

// The delete-list dialog's confirm: checks the permission, deletes through the board, and
// closes with a success notice; a refused delete clears the busy mark and shows
// "tasks.list_deleted_error" (or the server's "error" text), and the dialog stays open.
class TaskColumnDeleteState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vesk::TaskBoardScreenModel *screen MEMBER screen_ NOTIFY changed)
    Q_PROPERTY(QString columnId MEMBER columnId_ NOTIFY changed)
    // The list's title as it came, and as the dialog quotes it inside its sentence.
    Q_PROPERTY(QString title MEMBER title_ NOTIFY changed)
    Q_PROPERTY(QString shownTitle READ shownTitle NOTIFY changed)
    Q_PROPERTY(bool isDeleting READ isDeleting NOTIFY changed)

public:
    explicit TaskColumnDeleteState(QObject *parent = nullptr);

    bool isDeleting() const { return isDeleting_; }
    QString shownTitle() const;
    Q_INVOKABLE void confirmDelete();
    QCoro::Task<> confirm();

Q_SIGNALS:
    void changed();
    void toastRequested(const QString &kind, const QString &text, bool isKey);
    // The dialog closes with true.
    void closeRequested();

private:
    QPointer<TaskBoardScreenModel> screen_;
    QString columnId_;
    QString title_;
    bool isDeleting_ = false;
};

} // namespace vesk
