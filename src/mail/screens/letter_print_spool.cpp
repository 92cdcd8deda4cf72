#include "letter_print_spool.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

namespace vesk {

LetterPrintSpool::LetterPrintSpool(std::chrono::milliseconds keep, QObject *parent)
    : QObject(parent), keep_(keep)
{}

LetterPrintSpool::~LetterPrintSpool() = default;

QString LetterPrintSpool::folder() const
{
    return folder_ ? folder_->path() : QString();
}

QString LetterPrintSpool::write(const QString &jobName, const QByteArray &pdf)
{
    if (!folder_) {
        // QTemporaryDir makes the folder 0700 under a random name.
        auto made = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                    QStringLiteral("/vesk-print-XXXXXX"));
        if (!made->isValid())
            return {};
        folder_ = std::move(made);
    }
    QString name = jobName;
    // The number comes from the server: it names a file here, never a folder.
    for (const QChar bad : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'})
        name.replace(bad, u'-');
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(QStringLiteral("letter"));
    const QString path = QDir(folder_->path()).filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(pdf) != pdf.size() || !file.commit())
        return {};
    // The viewer opens the file at once; a letter is not left lying about after that.
    QTimer::singleShot(keep_, this, [path] { QFile::remove(path); });
    return path;
}

} // namespace vesk
