#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <functional>

namespace vesk {

// File steps of the media views that QML cannot take itself.
class MediaFiles : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Copies a downloaded file to the place the user chose in a save dialog (which asked
    // before replacing a file there), a megabyte at a time on the file pool, so that a large
    // video never holds the window still; false when the copy failed.
    static QCoro::Task<bool> copyFile(QString source, QUrl target);
    // The copy itself, on the calling thread, `kPieceBytes` at a time into a file beside the
    // target that takes its name only once whole. `stop` is asked before each piece; the
    // application's quit stops copyFile's copies, which would otherwise hold the exit.
    static bool copyStreamed(const QString &source, const QString &path,
                             const std::function<bool()> &stop);
    static constexpr qint64 kPieceBytes = 1 << 20;
    // The same for QML: the answer comes as saveFinished with the target.
    Q_INVOKABLE void saveCopy(const QString &source, const QUrl &target);

Q_SIGNALS:
    void saveFinished(const QUrl &target, bool saved);

private:
    QCoro::Task<> runSave(QString source, QUrl target);
};

} // namespace vesk
