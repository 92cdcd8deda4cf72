#include "media_files.h"

#include "core/storage/off_thread.h"

#include <QFile>
#include <QPointer>
#include <QSaveFile>

namespace vesk {

bool MediaFiles::copyStreamed(const QString &source, const QString &path,
                              const std::function<bool()> &stop)
{
    QFile in(source);
    if (path.isEmpty() || !in.open(QIODevice::ReadOnly))
        return false;
    // The copy is written beside the target and takes its name only once whole: a copy given
    // up or failed leaves the place as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        if (stop && stop()) {
            out.cancelWriting();
            return false;
        }
        const QByteArray piece = in.read(kPieceBytes);
        if (piece.isEmpty() || out.write(piece) != piece.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

QCoro::Task<bool> MediaFiles::copyFile(QString source, QUrl target)
{
    const QString path = target.isLocalFile() ? target.toLocalFile() : QString();
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    QCoro::Task<bool> copying = runOffThread(
        [source, path] { return copyStreamed(source, path, [] { return fileWorkStopping(); }); });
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
