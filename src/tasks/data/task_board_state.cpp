#include "task_board_state.h"

namespace vesk {

TaskBoardState TaskBoardState::copyWith(const TaskBoardStateChanges &c) const
{
    TaskBoardState s = *this;
    if (c.isLoading)
        s.isLoading = *c.isLoading;
    if (c.isMovingCard)
        s.isMovingCard = *c.isMovingCard;
    if (c.error)
        s.error = c.error;
    if (c.selectedBoard)
        s.selectedBoard = c.selectedBoard;
    if (c.boards)
        s.boards = *c.boards;
    if (c.columns)
        s.columns = *c.columns;
    if (c.tasksByColumn)
        s.tasksByColumn = *c.tasksByColumn;
    if (c.draggingTaskId)
        s.draggingTaskId = c.draggingTaskId;
    if (c.clearError)
        s.error.reset();
    if (c.clearSelectedBoard)
        s.selectedBoard.reset();
    if (c.clearDraggingTask)
        s.draggingTaskId.reset();
    return s;
}

} // namespace vesk
