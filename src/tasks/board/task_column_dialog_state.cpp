/*
 * Keeps the values of the list dialog and runs its save, and runs the delete dialog's confirm.
 * setColumn fills a baseline and an edited copy; the setters touch only the copy, and hasChanges
 * compares the two. Saving and deleting wait for the board view model reached through the screen
 * model, then check that the dialog still exists before touching it. Results leave as signals: a
 * toast request, followed on success by a close request.
 */
#include "task_column_dialog_state.h"

#include "core/locale/bidi_text.h"
#include "core/records/color_hex.h"
#include "task_board_rules.h"
#include "task_board_screen_model.h"
#include "ui_kit/images/app_icons.h"
#include "ui_kit/theme/color_parsing.h"

#include <QJsonObject>

namespace vesk {

namespace {

// Used for a new list and for an existing one that carries no icon.
const QString kDefaultIcon = QStringLiteral("widget");

} // namespace

TaskColumnDialogState::TaskColumnDialogState(QObject *parent) : QObject(parent)
{
    // Goes through the same path as a new list, so the selected icon starts as the normalized
    // default, not as an empty text.
    setColumn({});
}

void TaskColumnDialogState::setScreen(TaskBoardScreenModel *screen)
{
    if (screen_ == screen)
        return;
    screen_ = screen;
    Q_EMIT screenChanged();
}

void TaskColumnDialogState::setColumn(const QVariantMap &column)
{
    // An empty map switches to creating, any other to editing that list. Baseline and edited
    // values end up equal, so hasChanges() is false right after this call, and an error left from
    // before is dropped.
    columnJson_ = column;
    if (column.isEmpty()) {
        column_.reset();
        initialName_.clear();
        initialColor_ = kDefaultColor;
        initialIcon_ = AppIcons::normalizeIconName(kDefaultIcon);
    } else {
        column_ = TaskBoardColumn::fromJson(QJsonObject::fromVariantMap(column));
        // Trimmed because hasChanges() trims the edited name: a stored " Ideas " opens as "Ideas"
        // and counts as unchanged.
        initialName_ = column_->title.trimmed();
        initialColor_ = TaskBoardRules::parseColumnColor(column_->color);
        initialIcon_ = AppIcons::normalizeIconName(column_->icon.value_or(kDefaultIcon));
    }
    name_ = initialName_;
    selectedColor_ = initialColor_;
    selectedIcon_ = initialIcon_;
    errorKey_.clear();
    Q_EMIT formChanged();
}

void TaskColumnDialogState::setName(const QString &name)
{
    if (name_ == name)
        return;
    name_ = name;
    // Typing only blanks keeps the message, since the name would still be refused.
    if (!errorKey_.isEmpty() && !name.trimmed().isEmpty())
        errorKey_.clear();
    Q_EMIT formChanged();
}

void TaskColumnDialogState::setSelectedColor(const QColor &color)
{
    if (selectedColor_ == color)
        return;
    selectedColor_ = color;
    Q_EMIT formChanged();
}

void TaskColumnDialogState::setSelectedIcon(const QString &icon)
{
    if (selectedIcon_ == icon)
        return;
    selectedIcon_ = icon;
    Q_EMIT formChanged();
}

QStringList TaskColumnDialogState::iconOptions()
{
    return {QStringLiteral("folder"),    QStringLiteral("widget"),  QStringLiteral("stars"),
            QStringLiteral("clipboard"), QStringLiteral("cloud"),   QStringLiteral("calendar"),
            QStringLiteral("star"),      QStringLiteral("home"),    QStringLiteral("message"),
            QStringLiteral("chat"),      QStringLiteral("pc"),      QStringLiteral("activity"),
            QStringLiteral("list"),      QStringLiteral("like"),    QStringLiteral("archive"),
            QStringLiteral("wallet"),    QStringLiteral("users"),   QStringLiteral("ticket"),
            QStringLiteral("speaker"),   QStringLiteral("setting"), QStringLiteral("contact"),
            QStringLiteral("sun"),       QStringLiteral("moon"),    QStringLiteral("imac"),
            QStringLiteral("image"),     QStringLiteral("video"),   QStringLiteral("pin"),
            QStringLiteral("grid"),      QStringLiteral("copy"),    QStringLiteral("profile")};
}

bool TaskColumnDialogState::hasChanges() const
{
    // Edited values are brought to the baseline's form first: "Ideas " equals "Ideas", and an icon
    // name that normalizes to the initial one is no change.
    return name_.trimmed() != initialName_ || !sameRgb(selectedColor_, initialColor_) ||
           AppIcons::normalizeIconName(selectedIcon_) != initialIcon_;
}

bool TaskColumnDialogState::isSwatchSelected(const QColor &swatch, bool neutral) const
{
    // A default colour belongs to the neutral swatch alone; the test below keeps a coloured swatch
    // with the same values from being marked as well.
    const bool isDefault = sameRgb(selectedColor_, kDefaultColor) || isDefaultColor(selectedColor_);
    if (neutral)
        return isDefault;
    return !isDefault && sameRgb(selectedColor_, swatch);
}

void TaskColumnDialogState::chooseSwatch(const QColor &swatch, bool neutral)
{
    setSelectedColor(neutral ? kDefaultColor : swatch);
}

void TaskColumnDialogState::submit(bool canEdit)
{
    // The returned task is dropped: a QCoro coroutine starts at once and runs on without it.
    save(canEdit);
}

QCoro::Task<> TaskColumnDialogState::save(bool canEdit)
{
    // Tells after the wait whether the dialog was destroyed meanwhile; `this` alone could not.
    QPointer<TaskColumnDialogState> self(this);
    if (!screen_)
        co_return;
    // Called only for the notice it shows; its answer is not used and nothing is sent.
    if (!canEdit) {
        screen_->ensureCanManageProjects();
        co_return;
    }
    const QString title = name_.trimmed();
    if (title.isEmpty()) {
        errorKey_ = QStringLiteral("tasks.list_name_required");
        Q_EMIT formChanged();
        Q_EMIT focusNameRequested();
        co_return;
    }
    // A second Enter during a running save ends here, so one form does not create two lists.
    if (isSaving_)
        co_return;
    errorKey_.clear();
    isSaving_ = true;
    Q_EMIT formChanged();
    // The fallback is kDefaultColor written as text: 0x3D, 0x43, 0x51.
    const QString color = colorToHex(selectedColor_).value_or(QStringLiteral("#3D4351"));
    TaskBoardViewModel &board = screen_->viewModel();
    // Two statements: a co_await inside a conditional expression loses its result's
    // temporaries with this compiler.
    TaskColumnOutcome outcome;
    // The form has no fields for the done and cancelled marks, so they go back as they were
    // loaded.
    if (column_)
        outcome = co_await board.updateColumn(column_->id, title, color, selectedIcon_,
                                              column_->isDoneColumn, column_->isCancelledColumn);
    else
        outcome = co_await board.createColumn(title, color, selectedIcon_);
    if (!self)
        co_return;
    isSaving_ = false;
    Q_EMIT formChanged();
    if (!outcome.ok) {
        // The last argument tells a ready text (false) from a translation key (true).
        if (outcome.serverError)
            Q_EMIT toastRequested(QStringLiteral("error"), *outcome.serverError, false);
        else
            Q_EMIT toastRequested(QStringLiteral("error"), QStringLiteral("tasks.list_save_error"),
                                  true);
        co_return;
    }
    Q_EMIT toastRequested(QStringLiteral("success"),
                          column_ ? QStringLiteral("tasks.list_updated_success")
                                  : QStringLiteral("tasks.list_created_success"),
                          true);
    Q_EMIT closeRequested();
}

TaskColumnDeleteState::TaskColumnDeleteState(QObject *parent) : QObject(parent) {}

QString TaskColumnDeleteState::shownTitle() const
{
    return isolatedText(title_);
}

void TaskColumnDeleteState::confirmDelete()
{
    confirm();
}

QCoro::Task<> TaskColumnDeleteState::confirm()
{
    QPointer<TaskColumnDeleteState> self(this);
    // The busy test stands before the permission test, so a second tap during a delete brings no
    // notice.
    if (!screen_ || isDeleting_ || !screen_->ensureCanManageProjects())
        co_return;
    isDeleting_ = true;
    Q_EMIT changed();
    // The id is passed by value: setting columnId during the wait does not redirect the delete.
    const TaskColumnOutcome outcome = co_await screen_->viewModel().deleteColumn(columnId_);
    if (!self)
        co_return;
    isDeleting_ = false;
    Q_EMIT changed();
    if (!outcome.ok) {
        if (outcome.serverError)
            Q_EMIT toastRequested(QStringLiteral("error"), *outcome.serverError, false);
        else
            Q_EMIT toastRequested(QStringLiteral("error"),
                                  QStringLiteral("tasks.list_deleted_error"), true);
        co_return;
    }
    Q_EMIT toastRequested(QStringLiteral("success"), QStringLiteral("tasks.list_deleted_success"),
                          true);
    Q_EMIT closeRequested();
}

} // namespace vesk
