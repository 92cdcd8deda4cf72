#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QString>

namespace vesk {

class MediaSession;

// The decisions of an SVG shown from a web address: the address completed like every media
// address, the SVG memory of the picture cache service (or the byte cache) first, else one
// download through the network picture file cache, which is remembered for every later view
// of the address. The view draws the bytes from the byte cache at its own size, so an SVG
// stays sharp at any size; an empty address or a failed download is a failure. An eviction of
// the address fetches it again.
class CachedSvgState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(Status status READ status NOTIFY pictureChanged)
    Q_PROPERTY(QString pictureSource READ pictureSource NOTIFY pictureChanged)

public:
    enum Status
    {
        Loading,
        Ready,
        Failed
    };
    Q_ENUM(Status)

    explicit CachedSvgState(QObject *parent = nullptr);

    // Tests and C++ callers hand the session in; QML views find their engine's.
    void setSession(MediaSession *session);

    QString address() const { return address_; }
    void setAddress(const QString &address);
    Status status() const { return status_; }
    QString pictureSource() const;
    QString resolved() const { return resolved_; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void addressChanged();
    void pictureChanged();

private:
    void load();
    void show(const QByteArray &bytes);
    void setStatus(Status status);

    // The window's: it may go before this view does (a closing window deletes its items late).
    QPointer<MediaSession> session_;
    QString address_;
    QString resolved_;
    Status status_ = Loading;
    bool complete_ = false;
    int turn_ = 0;
    QMetaObject::Connection evictionWatch_;
};

} // namespace vesk
