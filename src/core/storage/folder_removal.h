#pragma once

#include <QString>

#include <QCoro/QCoroTask>

class QThread;

namespace vesk {

// Deleting a folder of the user's files (gigabytes of attachment bytes, say) without the GUI
// thread waiting on the disk: one rename takes the folder out of sight at once, so what is
// written next goes to a fresh one, and a worker thread deletes the old one.
namespace FolderRemoval {

// Sets the folder aside and returns the worker that deletes it, not yet started; it also
// deletes what an earlier removal set aside and an exit cut short. Where the rename fails (a
// file held open elsewhere) the worker empties the folder where it is. The worker deletes
// itself when it has finished.
QThread *prepare(const QString &folder);
// Starts the worker and completes when it has finished, without blocking the event loop.
QCoro::Task<> run(QThread *worker);
// Both of the above; nothing happens for a missing folder or a symbolic link.
QCoro::Task<> removeInBackground(QString folder);

} // namespace FolderRemoval

} // namespace vesk
