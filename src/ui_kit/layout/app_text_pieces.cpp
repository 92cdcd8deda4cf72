/*
 * Serves a long text as a flat list model with one row per piece. setText() replaces the text and
 * its pieces inside one model reset, so a view never sees rows of one text with the count of
 * another.
 */
#include "app_text_pieces.h"

#include "core/locale/long_text.h"
#include "core/providers/engine_services.h"
#include "ui_kit/input/clipboard_copy.h"

#include <QGuiApplication>

namespace vesk {

void AppTextPieces::setText(const QString &text)
{
    if (text == text_)
        return;
    beginResetModel();
    text_ = text;
    pieces_ = textPieces(text_);
    endResetModel();
    Q_EMIT textChanged();
}

int AppTextPieces::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(pieces_.size());
}

QVariant AppTextPieces::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != PieceRole)
        return {};
    return pieces_.at(index.row());
}

QHash<int, QByteArray> AppTextPieces::roleNames() const
{
    return {{PieceRole, "piece"}};
}

bool AppTextPieces::copyAll() const
{
    QQmlEngine *engine = qmlEngine(this);
    // The logger comes from the engine, so an object without one can't copy.
    if (!engine)
        return false;
    return copyTextToClipboard(QGuiApplication::clipboard(), text_,
                               *EngineServices::of(engine).logger());
}

} // namespace vesk
