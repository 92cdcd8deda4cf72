#include "media_files.h"

#include <QFile>
#include <QSaveFile>

namespace vesk {

bool MediaFiles::copyFile(const QString &source, const QUrl &target)
{
    const QString path = target.isLocalFile() ? target.toLocalFile() : QString();
    QFile in(source);
    if (path.isEmpty() || !in.open(QIODevice::ReadOnly))
        return false;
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

} // namespace vesk
