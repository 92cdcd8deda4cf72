#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace vesk {

// Where the files the user has just sent go, so that their messages show them at once and the
// files count as downloaded: the attachment byte cache and the downloads list of the media
// module. The window's start fills it; without one nothing is kept.
class ChatSentFiles
{
public:
    virtual ~ChatSentFiles() = default;

    // The sent file's bytes under the attachment's id (kept on disk too) and its other
    // addresses; every view waiting for one of the keys gets them. The file is read off the GUI
    // thread, once, and a large one not at all (its views show it from the path). Finishes
    // once the bytes are kept: a file that goes right after the send is awaited.
    virtual QCoro::Task<> keepFile(QString attachmentId, QStringList aliases, QString path) = 0;
    // A finished download of the attachment at the local path.
    virtual void markDownloaded(const QString &attachmentId, qint64 size, const QString &path) = 0;
};

} // namespace vesk
