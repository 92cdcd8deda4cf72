/*
 * Lets a coroutine ask a view for files: openFiles announces the request by signal and suspends
 * until answer hands back the chosen addresses, which then become picked files without bytes.
 */
#include "ai_file_dialog_request.h"

#include <QCoro/QCoroSignal>
#include <QFileInfo>
#include <QPointer>

namespace vesk {

QCoro::Task<QList<AiPickedFile>> AiFileDialogRequest::openFiles(QStringList extensions)
{
    if (open_)
        Q_EMIT answered({});
    open_ = true;
    answer_.reset();
    // A slot of the signal, or anything run while suspended, may delete this object.
    QPointer<AiFileDialogRequest> self(this);
    Q_EMIT requested(extensions);
    // A view may answer before the request returns (a dialog that is not shown at all).
    QList<QUrl> addresses;
    if (self && answer_) {
        addresses = *answer_;
    } else if (self) {
        auto given = co_await qCoro(this, &AiFileDialogRequest::answered);
        addresses = given;
    }
    QList<AiPickedFile> picked;
    if (!self)
        co_return picked;
    open_ = false;
    answer_.reset();
    for (const QUrl &address : addresses) {
        const QString name = address.isLocalFile() ? QFileInfo(address.toLocalFile()).fileName()
                                                   : address.fileName();
        picked.append({name, address, std::nullopt});
    }
    co_return picked;
}

void AiFileDialogRequest::answer(const QList<QUrl> &addresses)
{
    if (!open_)
        return;
    // Stored before the signal, so an openFiles still inside its own emit finds the answer.
    answer_ = addresses;
    Q_EMIT answered(addresses);
}

} // namespace vesk
