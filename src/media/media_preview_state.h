#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class MediaPlayback;

// The audio and video preview's controls over a MediaPlayback: seeking 10 s either way and
// the position slider within the duration (a drag holds the slider where the pointer is while
// the player catches up), the volume within 0..100 (±15 per tap, and muting that remembers
// the level it left), the playback speeds, full screen, the video's ratio, and
// "chat.media_error" once opening or playing failed.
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
    Q_PROPERTY(bool seeking READ seeking NOTIFY playbackChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY playbackChanged)
    Q_PROPERTY(VolumeLevel volumeLevel READ volumeLevel NOTIFY playbackChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY fullScreenChanged)

public:
    // What the video's volume button shows.
    enum VolumeLevel
    {
        Muted,
        Low,
        High
    };
    Q_ENUM(VolumeLevel)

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
    bool seeking() const { return dragPosition_.has_value(); }
    bool muted() const { return volume() == 0; }
    VolumeLevel volumeLevel() const;
    bool fullScreen() const { return fullScreen_; }

    // Makes the player and opens the file (done by the view when it is complete).
    Q_INVOKABLE void start();
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void rewind();
    Q_INVOKABLE void forward();
    Q_INVOKABLE void seekTo(double milliseconds);
    // A drag of the position slider: the slider and the time show the dragged position, and
    // the player follows; the end lets the player's own position show again.
    Q_INVOKABLE void dragSeek(double milliseconds);
    Q_INVOKABLE void endDragSeek();
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void volumeDown();
    Q_INVOKABLE void volumeUp();
    Q_INVOKABLE void setRate(double rate);
    // Silences the player, or gives it back the level it had (full volume when it had none).
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void setFullScreen(bool on);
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
    void fullScreenChanged();

private:
    void fail(const QString &text);
    qint64 clampedPosition(double milliseconds) const;

    PlaybackFactory factory_;
    std::unique_ptr<MediaPlayback> playback_;
    QString filePath_;
    bool isVideo_ = true;
    QString errorText_;
    std::optional<qint64> dragPosition_;
    int volumeBeforeMute_ = 100;
    bool fullScreen_ = false;
};

} // namespace vesk
