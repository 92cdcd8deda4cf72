#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QString>

#include <functional>
#include <memory>

namespace vesk {

class MediaPlayback;

// The audio and video preview's controls over a MediaPlayback: seeking 10 s either way and
// the position slider within the duration, the volume within 0..100 (±15 per tap), the
// playback speeds, the video's ratio, and "chat.media_error" once opening or playing failed.
class MediaPreviewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString filePath READ filePath WRITE setFilePath NOTIFY inputsChanged)
    Q_PROPERTY(bool isVideo READ isVideo WRITE setIsVideo NOTIFY inputsChanged)
    Q_PROPERTY(bool hasPlayer READ hasPlayer NOTIFY playbackChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY playbackChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playbackChanged)
    Q_PROPERTY(double sliderMaximum READ sliderMaximum NOTIFY playbackChanged)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY playbackChanged)
    Q_PROPERTY(bool sliderEnabled READ sliderEnabled NOTIFY playbackChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY playbackChanged)
    Q_PROPERTY(int volume READ volume NOTIFY playbackChanged)
    Q_PROPERTY(double rate READ rate NOTIFY playbackChanged)
    Q_PROPERTY(QString rateText READ rateText NOTIFY playbackChanged)
    Q_PROPERTY(QList<double> rates READ rates CONSTANT)
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY playbackChanged)

public:
    using PlaybackFactory = std::function<std::unique_ptr<MediaPlayback>()>;
    static constexpr qint64 kSkipMs = 10000;
    static constexpr int kVolumeStep = 15;

    explicit MediaPreviewState(QObject *parent = nullptr);
    ~MediaPreviewState() override;

    // Tests put a fake player in; by default the state makes a Qt Multimedia one.
    void setPlaybackFactory(PlaybackFactory factory) { factory_ = std::move(factory); }

    QString filePath() const { return filePath_; }
    void setFilePath(const QString &path);
    bool isVideo() const { return isVideo_; }
    void setIsVideo(bool video);

    bool hasPlayer() const { return playback_ != nullptr; }
    bool hasError() const { return !errorText_.isEmpty(); }
    const QString &errorText() const { return errorText_; }
    bool playing() const;
    double sliderMaximum() const;
    double sliderValue() const;
    bool sliderEnabled() const;
    QString timeText() const;
    int volume() const;
    double rate() const;
    QString rateText() const;
    QList<double> rates() const;
    double aspectRatio() const;

    // Makes the player and opens the file (done by the view when it is complete).
    Q_INVOKABLE void start();
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void rewind();
    Q_INVOKABLE void forward();
    Q_INVOKABLE void seekTo(double milliseconds);
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void volumeDown();
    Q_INVOKABLE void volumeUp();
    Q_INVOKABLE void setRate(double rate);
    Q_INVOKABLE void attachVideoOutput(QObject *output);
    // A right click opens the copy and save menu on a video only.
    Q_INVOKABLE bool takeContextMenu() const { return isVideo_ && !hasError(); }
    // Puts the file on the clipboard as a file.
    Q_INVOKABLE bool copyFileToClipboard() const;
    // Stops playback and lets the player go.
    Q_INVOKABLE void close();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void inputsChanged();
    void playbackChanged();

private:
    void fail(const QString &text);

    PlaybackFactory factory_;
    std::unique_ptr<MediaPlayback> playback_;
    QString filePath_;
    bool isVideo_ = true;
    QString errorText_;
};

} // namespace vesk
