/*
 * Builds the next state of the board screen from the current one and a set of changes, leaving the
 * current one untouched. A member added to the state needs its line in copyWith too, or changes to
 * it are lost.
 */
#include "task_board_state.h"

#include "core/records/state_changes.h"

namespace vesk {

TaskBoardState TaskBoardState::copyWith(const TaskBoardStateChanges &c) const
{
    TaskBoardState s = *this;
    applyChange(s.isLoading, c.isLoading);
    applyChange(s.isMovingCard, c.isMovingCard);
    applyChange(s.error, c.error, c.clearError);
    applyChange(s.loadFailed, c.loadFailed);
    applyChange(s.selectedBoard, c.selectedBoard, c.clearSelectedBoard);
    applyChange(s.boards, c.boards);
    applyChange(s.columns, c.columns);
    applyChange(s.tasksByColumn, c.tasksByColumn);
    applyChange(s.draggingTaskId, c.draggingTaskId, c.clearDraggingTask);
    return s;
}

} // namespace vesk
