#pragma once

#include "chat/data/chat_attachment_model.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace vesk {

class MediaSession;

// The small picture of an attachment inside a reply quote. It shows bytes already at hand (the
// byte cache by id and size, then by each of the attachment's keys, then their disk copies),
// else fetches once through the byte cache (local files this client made, data addresses, the
// network), and takes bytes that reach the byte cache under the attachment's id from anywhere
// else. Without a picture it shows a ring while fetching, else the icon of its kind.
class ReplyThumbnailState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The attachment as the wire writes it.
    Q_PROPERTY(
        QVariantMap attachment READ attachmentMap WRITE setAttachmentMap NOTIFY attachmentChanged)
    Q_PROPERTY(QString pictureSource READ pictureSource NOTIFY pictureChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY pictureChanged)
    Q_PROPERTY(QString fallbackIcon READ fallbackIcon NOTIFY attachmentChanged)

public:
    explicit ReplyThumbnailState(QObject *parent = nullptr);
    ~ReplyThumbnailState() override;

    // Tests and C++ callers hand the session in; QML views find their engine's.
    void setSession(MediaSession *session);

    void setAttachment(const QJsonObject &json);
    QVariantMap attachmentMap() const { return json_.toVariantMap(); }
    void setAttachmentMap(const QVariantMap &map)
    {
        setAttachment(QJsonObject::fromVariantMap(map));
    }

    QString pictureSource() const;
    bool isLoading() const { return isLoading_; }
    QString fallbackIcon() const;

    // The keys the byte cache may hold the picture under, blanks left out: the id, the drive
    // file id, the resolved thumbnail (or preview) address, the preview and original addresses,
    // the raw thumbnail and preview addresses, the download and file addresses.
    static QStringList candidateKeys(const ChatAttachmentModel &attachment,
                                     const QString &thumbnailUrl);
    // The addresses a fetch tries: the local ones first (file, download, preview, thumbnail),
    // then the resolved thumbnail, the preview and original addresses and the raw thumbnail and
    // preview addresses.
    static QStringList fetchCandidates(const ChatAttachmentModel &attachment,
                                       const QString &thumbnailUrl);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void attachmentChanged();
    void pictureChanged();

private:
    void attach();
    void detach();
    void show(const QByteArray &bytes);
    // The picture's key in the byte cache: the id, or one of this view's own without an id.
    QString pictureKey() const;
    QString thumbnailUrl() const;
    QCoro::Task<> load();

    // The window's: it may go before this view does (a closing window deletes its items late).
    QPointer<MediaSession> session_;
    QJsonObject json_;
    ChatAttachmentModel model_;
    bool complete_ = false;
    bool isLoading_ = false;
    bool hasPicture_ = false;
    int pictureGeneration_ = 0;
    QString listenedId_;
    int listener_ = -1;
    QMetaObject::Connection evictionWatch_;
    // Ends the fetch of an attachment this view no longer shows.
    std::shared_ptr<int> turn_ = std::make_shared<int>(0);
};

} // namespace vesk
