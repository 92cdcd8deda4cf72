#pragma once

#include "core/app/liveness.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QSizeF>
#include <QUrl>

#include <optional>

namespace vesk {

class MediaSession;

// The image preview's decisions: the best picture at hand first (a cached full-resolution
// copy, a data address, a file this client made, the caller's bytes, cached bytes), then the
// full-resolution picture fetched in the background with its progress; the zoom and pan of
// the picture area; whether the context menu may open; and copying and saving the picture.
class ImagePreviewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString imageUrl READ imageUrl WRITE setImageUrl NOTIFY inputsChanged)
    Q_PROPERTY(QByteArray imageBytes READ imageBytes WRITE setImageBytes NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString pictureSource READ pictureSource NOTIFY pictureChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)
    Q_PROPERTY(bool showsError READ showsError NOTIFY pictureChanged)
    Q_PROPERTY(bool hasFullImage READ hasFullImage NOTIFY pictureChanged)
    Q_PROPERTY(bool isLoadingFullImage READ isLoadingFullImage NOTIFY pictureChanged)
    // 0..1, or -1 while the size is unknown.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(double scale READ scale NOTIFY viewChanged)
    Q_PROPERTY(QPointF offset READ offset NOTIFY viewChanged)

public:
    static constexpr double kMinScale = 0.8;
    static constexpr double kMaxScale = 2.5;
    static constexpr int kMenuRepeatMs = 250;
    // The largest picture a preview holds (and parks in the byte cache for the image
    // provider); a larger one shows the error view instead of crowding out every thumbnail.
    static constexpr qsizetype kLargestShownBytes = 48 * 1024 * 1024;

    explicit ImagePreviewState(QObject *parent = nullptr);
    ~ImagePreviewState() override;

    void setSession(MediaSession *session);

    QString imageUrl() const { return imageUrl_; }
    void setImageUrl(const QString &url);
    QByteArray imageBytes() const { return imageBytes_; }
    void setImageBytes(const QByteArray &bytes);
    QString title() const { return title_; }
    void setTitle(const QString &title);

    QString pictureSource() const;
    bool hasPicture() const { return shown_.has_value() || !fallbackSource_.isEmpty(); }
    bool showsError() const;
    bool hasFullImage() const { return hasFullImage_; }
    bool isLoadingFullImage() const { return isLoading_; }
    double progress() const { return progress_.value_or(-1); }
    double scale() const { return scale_; }
    QPointF offset() const { return offset_; }
    const std::optional<QByteArray> &shownBytes() const { return shown_; }

    // Picks the first picture and starts the full-resolution load.
    Q_INVOKABLE void start();
    // A wheel step about a point of the area (its centre is 0,0): the scale stays within
    // 0.8..2.5 and the point under the pointer stays put.
    Q_INVOKABLE void zoomAt(double factor, const QPointF &point, const QSizeF &area,
                            const QSizeF &picture);
    // A drag: the picture may not leave the area entirely.
    Q_INVOKABLE void panBy(const QPointF &delta, const QSizeF &area, const QSizeF &picture);
    Q_INVOKABLE void resetView();

    // Whether a right click (or long press) opens the context menu now; a second report of the
    // same click within 250 ms does not.
    Q_INVOKABLE bool takeContextMenu();
    // The bytes copy and save use: the shown ones, the caller's, else those held in memory
    // (never read from the disk here).
    std::optional<QByteArray> currentImageBytes() const;
    // Puts the picture on the clipboard; it is decoded on the file pool (a photo may be tens
    // of megapixels) and `copyFinished` tells whether it was a picture.
    Q_INVOKABLE void copyImage();
    Q_INVOKABLE QString defaultFileName() const;
    // Writes the picture to the file the user chose (and confirmed replacing), on the file
    // pool (a picture may be tens of megabytes); `saveFinished` tells whether it was written.
    Q_INVOKABLE void saveTo(const QUrl &file);

    // The progress callback's rule: steps below one percent are not published.
    void reportProgress(qint64 received, qint64 total);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void inputsChanged();
    void pictureChanged();
    void progressChanged();
    void viewChanged();
    void saveFinished(bool saved);
    void copyFinished(bool copied);

private:
    QCoro::Task<> decodeAndCopy(QByteArray bytes);
    QCoro::Task<> writeFile(QString path, QByteArray bytes);
    QCoro::Task<> loadFullImage();
    void show(const QByteArray &bytes, bool full);
    QStringList candidates() const;
    static bool isAssetAddress(const QString &address);
    // The image source of a bundled picture ("assets/…"); empty for one outside the assets.
    static QString assetSource(const QString &address);

    // The window's: it may go before this view does (a closing window deletes its items late).
    QPointer<MediaSession> session_;
    QString imageUrl_;
    QByteArray imageBytes_;
    QString title_;
    std::optional<QByteArray> shown_;
    QString shownKey_;
    QString fallbackSource_;
    int shownGeneration_ = 0;
    bool hasFullImage_ = false;
    bool isLoading_ = false;
    bool started_ = false;
    std::optional<double> progress_;
    double scale_ = 1;
    QPointF offset_;
    std::optional<QElapsedTimer> lastMenu_;
    Liveness liveness_;
};

} // namespace vesk
