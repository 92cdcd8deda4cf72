#include "core/storage/folder_removal.h"

#include "core/app/app_paths.h"
#include "core/app/signal_relay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <QCoro/QCoroSignal>

namespace vesk::FolderRemoval {

QThread *prepare(const QString &folder)
{
    const QFileInfo info(folder);
    const QString prefix = info.fileName() + QStringLiteral(".removing-");
    const QString parent = info.absolutePath();
    const QString aside =
        QDir(parent).filePath(prefix + QUuid::createUuid().toString(QUuid::Id128));
    const QString target = info.exists() && QDir().rename(folder, aside) ? aside : folder;
    QThread *worker = QThread::create([target, parent, prefix] {
        // A link is removed, never followed.
        if (AppPaths::isSymbolicLink(target)) {
            QFile::remove(target);
        } else {
            // A writer that opened a file before the rename (another process of the program,
            // say) may still finish it inside the set-aside folder: it is swept again.
            for (int pass = 0; pass < 20 && QFileInfo::exists(target); ++pass) {
                if (pass > 0)
                    QThread::msleep(100);
                QDir(target).removeRecursively();
            }
        }
        const QDir root(parent);
        for (const QString &left :
             root.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks))
            QDir(root.filePath(left)).removeRecursively();
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    return worker;
}

QCoro::Task<> run(QThread *worker)
{
    QPointer<QThread> held(worker);
    const SignalRelay ended(worker, &QThread::finished);
    // Started once this coroutine waits for the end, so that the end cannot come first.
    QTimer::singleShot(0, worker, [held] {
        if (held)
            held->start();
    });
    co_await qCoro(&ended, &SignalRelay::fired);
}

QCoro::Task<> removeInBackground(QString folder)
{
    if (!QFileInfo::exists(folder) || AppPaths::isSymbolicLink(folder))
        co_return;
    co_await run(prepare(folder));
}

} // namespace vesk::FolderRemoval
