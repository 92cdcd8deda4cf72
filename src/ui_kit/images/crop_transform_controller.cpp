/*
 * Holds the crop matrix and reports real changes only, so setting an equal matrix triggers
 * nothing.
 */
#include "crop_transform_controller.h"

#include <QVector3D>

#include <algorithm>

namespace vesk {

void CropTransformController::setMatrix(const QMatrix4x4 &matrix)
{
    if (matrix_ == matrix)
        return;
    matrix_ = matrix;
    emit changed();
}

double CropTransformController::largestScale(const QMatrix4x4 &matrix)
{
    double largest = 0;
    // Skips the fourth column, so shifts don't count as scale.
    for (int column = 0; column < 3; ++column)
        largest = std::max(largest, double(matrix.column(column).toVector3D().length()));
    return largest;
}

} // namespace vesk
