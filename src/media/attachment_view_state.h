#pragma once

#include "attachment_presentation.h"
#include "chat/data/chat_attachment_model.h"
#include "media/data/download_item.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariantMap>

namespace vesk {

class MediaSession;

// The decisions of one attachment view: which form it takes, which picture it shows, which
// download control and texts, and what a tap does. It follows its attachment's download in
// the window's downloads and its bytes in the byte cache; views only draw what it says and
// open the previews it asks for.
class AttachmentViewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The attachment as the wire writes it.
    Q_PROPERTY(
        QVariantMap attachment READ attachmentMap WRITE setAttachmentMap NOTIFY attachmentChanged)
    Q_PROPERTY(bool asFileRow READ asFileRow WRITE setAsFileRow NOTIFY attachmentChanged)
    Q_PROPERTY(vesk::AttachmentPresentation presentation READ presentation NOTIFY attachmentChanged)
    Q_PROPERTY(double progress READ progress NOTIFY downloadChanged)
    Q_PROPERTY(bool sizeKnown READ sizeKnown NOTIFY downloadChanged)
    Q_PROPERTY(bool downloaded READ downloaded NOTIFY downloadChanged)
    Q_PROPERTY(Control control READ control NOTIFY downloadChanged)
    Q_PROPERTY(Subtitle subtitle READ subtitle NOTIFY downloadChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY downloadChanged)
    Q_PROPERTY(QString failureKey READ failureKey NOTIFY downloadChanged)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY attachmentChanged)
    Q_PROPERTY(bool hasFileSize READ hasFileSize NOTIFY attachmentChanged)
    Q_PROPERTY(QString tooltipLabel READ tooltipLabel NOTIFY attachmentChanged)
    Q_PROPERTY(QString pictureSource READ pictureSource NOTIFY pictureChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY pictureChanged)
    Q_PROPERTY(bool isOpening READ isOpening NOTIFY isOpeningChanged)

public:
    // The download control of the tile and of the row's leading circle.
    enum Control
    {
        SavingFile,
        Progress,
        Retry,
        StartDownload,
        NoControl
    };
    Q_ENUM(Control)
    enum Subtitle
    {
        SizeSubtitle,
        SavingSubtitle,
        ProgressSubtitle,
        FailedSubtitle
    };
    Q_ENUM(Subtitle)

    explicit AttachmentViewState(QObject *parent = nullptr);
    ~AttachmentViewState() override;

    // Tests and C++ callers hand the session in; QML views find their engine's.
    void setSession(MediaSession *session);

    QJsonObject attachment() const { return json_; }
    void setAttachment(const QJsonObject &json);
    QVariantMap attachmentMap() const { return json_.toVariantMap(); }
    void setAttachmentMap(const QVariantMap &map)
    {
        setAttachment(QJsonObject::fromVariantMap(map));
    }
    bool asFileRow() const { return asFileRow_; }
    void setAsFileRow(bool value);
    const ChatAttachmentModel &model() const { return model_; }
    AttachmentPresentation presentation() const { return presentation_; }
    DownloadItem download() const;
    bool downloaded() const;
    Control control() const;
    Subtitle subtitle() const;
    // The translation key of a failed download's subtitle.
    QString failureKey() const;
    QString progressText() const;
    QString sizeText() const;
    bool hasFileSize() const { return model_.fileSize > 0; }
    double progress() const { return download().progress; }
    // Whether the running download knows its total, so the ring can show how far it is.
    bool sizeKnown() const { return download().totalBytes >= 1; }
    QString tooltipLabel() const;
    QString pictureSource() const;
    // The key the picture's bytes are kept under: the attachment's id, or one of this view's
    // own for an attachment without an id.
    QString pictureKey() const;
    bool isLoading() const { return isLoading_; }
    bool isOpening() const { return isOpening_; }

    // A tap on the tile: cancels a running download, starts a missing one, or opens the
    // finished file in its preview.
    Q_INVOKABLE void openMedia();
    // A tap on the file row.
    Q_INVOKABLE void tapRow();
    // A tap on the download control.
    Q_INVOKABLE void tapControl();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void attachmentChanged();
    void downloadChanged();
    void pictureChanged();
    void isOpeningChanged();
    void openImagePreview(const QString &title, const QString &subtitle,
                          const QByteArray &imageBytes);
    void openMediaPreview(const QString &filePath, const QString &title, bool isVideo);
    // A document the desktop opened, or failed to.
    void openedFile(bool ok);

private:
    QCoro::Task<> openDownloadedMedia();
    QCoro::Task<> loadPicture();
    void attach();
    void detach();

    // The window's: it may go before this view does (a closing window deletes its items late).
    QPointer<MediaSession> session_;
    QJsonObject json_;
    ChatAttachmentModel model_;
    AttachmentPresentation presentation_;
    bool asFileRow_ = false;
    bool complete_ = false;
    bool isLoading_ = false;
    bool isOpening_ = false;
    int pictureGeneration_ = 0;
    // Moves on at each detach: a picture read for the attachment before is not shown.
    int pictureTurn_ = 0;
    bool hasPicture_ = false;
    QString listenedId_;
    int listener_ = -1;
    QMetaObject::Connection downloadWatch_;
    QMetaObject::Connection evictionWatch_;
};

} // namespace vesk
