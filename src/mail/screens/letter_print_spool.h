#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QTemporaryDir;

namespace vesk {

// Where a letter's PDF waits for the viewer that prints it. A letter is private: the folder is
// made for the user alone (0700, under an unguessable name, so that no other local user can
// create it first or read from it) and each file is readable by the user alone (0600). A file
// is removed once the viewer has had time to open it, and the folder with what is left when the
// spool ends (at quit).
class LetterPrintSpool : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kKeep{120000};

    explicit LetterPrintSpool(std::chrono::milliseconds keep = kKeep, QObject *parent = nullptr);
    ~LetterPrintSpool() override;

    // The PDF written under the job's name (made a plain file name); its path, or "" when it
    // could not be written.
    QString write(const QString &jobName, const QByteArray &pdf);
    // The folder, "" before the first file.
    QString folder() const;

private:
    std::chrono::milliseconds keep_;
    std::unique_ptr<QTemporaryDir> folder_;
};

} // namespace vesk
