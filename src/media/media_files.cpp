/*
 * Copies a local file to a chosen place without blocking the caller: a plain read and write loop
 * runs through runOffThread, a coroutine awaits its answer, and runSave turns that answer into a
 * signal for callers that cannot await.
 */
#include "media_files.h"

#include "core/storage/off_thread.h"

#include <QFile>
#include <QPointer>
#include <QSaveFile>

namespace vesk {

namespace {

bool copyStreamed(const QString &source, const QString &path)
{
    QFile in(source);
    if (path.isEmpty() || !in.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile replaces the target only at commit, so a copy that stops halfway leaves a file
    // already there as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray piece = in.read(1 << 20);
        if (piece.isEmpty() || out.write(piece) != piece.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

} // namespace

QCoro::Task<bool> MediaFiles::copyFile(QString source, QUrl target)
{
    const QString path = target.isLocalFile() ? target.toLocalFile() : QString();
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    QCoro::Task<bool> copying = runOffThread([source, path] { return copyStreamed(source, path); });
    const bool copied = co_await std::move(copying);
    co_return copied;
}

void MediaFiles::saveCopy(const QString &source, const QUrl &target)
{
    runSave(source, target);
}

QCoro::Task<> MediaFiles::runSave(QString source, QUrl target)
{
    // This object may be destroyed while the copy runs, so after the await it is reached only
    // through the guarded pointer.
    const QPointer<MediaFiles> self(this);
    QCoro::Task<bool> copying = copyFile(source, target);
    const bool saved = co_await std::move(copying);
    if (self)
        Q_EMIT self->saveFinished(target, saved);
}

} // namespace vesk
