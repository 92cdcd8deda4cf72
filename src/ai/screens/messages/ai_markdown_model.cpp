#include "ai_markdown_model.h"

#include "core/locale/text_direction.h"

#include <algorithm>
#include <utility>

namespace vesk {

AiMarkdownModel::AiMarkdownModel(QObject *parent) : QAbstractListModel(parent)
{
    pending_.setSingleShot(true);
    connect(&pending_, &QTimer::timeout, this, &AiMarkdownModel::apply);
}

QList<AiMarkdownModel::Row> AiMarkdownModel::rowsOf(const QString &text)
{
    QList<Row> rows;
    for (AiMarkdownPiece &piece : layoutMarkdownAnswer(text)) {
        const bool code = piece.kind == AiMarkdownPiece::Kind::code;
        if (code || rows.isEmpty() || rows.last().isCode)
            rows.append(Row{code, {}});
        rows.last().pieces.append(std::move(piece));
    }
    return rows;
}

void AiMarkdownModel::setText(const QString &text)
{
    if (text == text_)
        return;
    text_ = text;
    emit textChanged();
    if (pending_.isActive())
        return;
    const qint64 elapsed = sinceApply_.isValid() ? sinceApply_.elapsed() : throttleMs_;
    if (throttleMs_ <= 0 || elapsed >= throttleMs_)
        apply();
    else
        pending_.start(int(throttleMs_ - elapsed));
}

void AiMarkdownModel::setThrottleMs(int ms)
{
    if (ms == throttleMs_)
        return;
    throttleMs_ = ms;
    emit throttleMsChanged();
}

void AiMarkdownModel::flush()
{
    if (pending_.isActive() || applied_ != text_)
        apply();
}

namespace {

bool allSpace(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

const QString kFenceMarks = QStringLiteral("```");

} // namespace

void AiMarkdownModel::apply()
{
    pending_.stop();
    sinceApply_.start();
    if (applied_ == text_ && !rows_.isEmpty())
        return;
    const QString previous = std::exchange(applied_, text_);
    // A streaming answer goes on from the text laid out before: only what came is read for the
    // shape, and the fences are looked for in it alone, so that a word added to megabytes costs
    // what the word costs.
    const bool grown = !previous.isEmpty() && text_.size() >= previous.size() &&
                       QStringView(text_).left(previous.size()) == previous;
    const qsizetype added = grown ? previous.size() : 0;
    if (!grown)
        direction_ = {};
    direction_.add(QStringView(text_).mid(added));
    const bool rightToLeft = direction_.direction() == Qt::RightToLeft;
    const bool blank = (!grown || blank_) && allSpace(QStringView(text_).mid(added));
    const bool hasFence =
        (grown && hasFence_) ||
        QStringView(text_).mid(std::max<qsizetype>(0, added - 2)).contains(kFenceMarks);
    if (rightToLeft != rightToLeft_ || blank != blank_ || hasFence != hasFence_) {
        rightToLeft_ = rightToLeft;
        blank_ = blank;
        hasFence_ = hasFence;
        emit shapeChanged();
    }
    // Rows before the last closed fence of a text that grew from the previous one stay as they
    // are; a long streamed answer is then not read again from its start for every word.
    qsizetype from = 0;
    qsizetype keptRows = 0;
    if (stableEnd_ > 0 && stableRows_ <= rows_.size() && text_.size() >= stableEnd_ &&
        (grown || QStringView(text_).left(stableEnd_) == QStringView(previous).left(stableEnd_))) {
        from = stableEnd_;
        keptRows = stableRows_;
    }
    // The fence marks after that point, counted as they come: a fence needs two, so with fewer
    // the text after it is the open last block (a fence still streaming its code), whose pieces
    // come from its readable beginning alone.
    if (!grown || marksFrom_ != from) {
        marksFrom_ = from;
        marks_ = 0;
        marksResume_ = from;
    }
    while (marks_ < 2) {
        const qsizetype at = QStringView(text_).indexOf(kFenceMarks, marksResume_);
        if (at < 0)
            break;
        ++marks_;
        marksResume_ = at + kFenceMarks.size();
    }
    if (marks_ < 2)
        marksResume_ = std::max(marksResume_, text_.size() - (kFenceMarks.size() - 1));
    QList<Row> next = rows_.mid(0, keptRows);
    if (marks_ < 2) {
        // The readable beginning of the open block is all that is laid out: once it was whole
        // before, the rows stand as they are.
        const qsizetype readBefore = grown ? previous.size() - from : 0;
        if (readBefore >= kMarkdownChunkReadChars && keptRows <= rows_.size())
            next = rows_;
        else
            next.append(rowsOf(text_.mid(from, kMarkdownChunkReadChars)));
    } else {
        next.append(rowsOf(from == 0 ? text_ : text_.mid(from)));
        stableEnd_ = lastClosedFenceEnd(text_, from);
        stableRows_ = keptRows;
        for (qsizetype i = next.size(); i > keptRows; --i) {
            if (next.at(i - 1).isCode) {
                stableRows_ = i;
                break;
            }
        }
    }
    const qsizetype kept = std::min(rows_.size(), next.size());
    for (qsizetype i = keptRows; i < kept; ++i) {
        if (rows_.at(i) == next.at(i))
            continue;
        rows_[i] = std::move(next[i]);
        const QModelIndex at = index(int(i));
        emit dataChanged(at, at);
    }
    if (next.size() > rows_.size()) {
        beginInsertRows({}, int(rows_.size()), int(next.size() - 1));
        for (qsizetype i = rows_.size(); i < next.size(); ++i)
            rows_.append(std::move(next[i]));
        endInsertRows();
    } else if (next.size() < rows_.size()) {
        beginRemoveRows({}, int(next.size()), int(rows_.size() - 1));
        rows_.resize(next.size());
        endRemoveRows();
    }
    emit laidOut();
}

int AiMarkdownModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant AiMarkdownModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = rows_.at(index.row());
    switch (role) {
    case IsCodeRole:
        return row.isCode;
    case LanguageRole:
        return row.isCode ? row.pieces.first().language : QString();
    case CodeRole:
        return row.isCode ? row.pieces.first().code : QString();
    case PiecesRole:
        return QVariant::fromValue(row.pieces);
    default:
        return {};
    }
}

QHash<int, QByteArray> AiMarkdownModel::roleNames() const
{
    return {{IsCodeRole, "isCode"},
            {LanguageRole, "language"},
            {CodeRole, "code"},
            {PiecesRole, "pieces"}};
}

} // namespace vesk
