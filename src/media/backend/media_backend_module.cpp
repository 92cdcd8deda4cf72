// The media module's entry: the backend over Qt Multimedia that the code image loads at the
// first audio or video it plays (media/media_backend.h).

#include "media/backend/ambient_video_player.h"
#include "media/backend/qt_media_engine.h"

#include <QVideoSink>

namespace vesk {

namespace {

class QtMediaBackend final : public MediaBackend
{
public:
    std::unique_ptr<MediaEngine> makeEngine(MediaEngine::Listener listener) override
    {
        return std::make_unique<QtMediaEngine>(std::move(listener));
    }

    AmbientClipPlayer *startAmbientPlayer(QObject *receiver,
                                          AmbientClipPlayer::Listener listener) override
    {
        return AmbientVideoPlayer::start(receiver, std::move(listener));
    }

    void showFrame(QObject *videoOutput, const QVariant &frame) override
    {
        if (!videoOutput || !frame.canConvert<QVideoFrame>())
            return;
        if (auto *sink = videoOutput->property("videoSink").value<QVideoSink *>())
            sink->setVideoFrame(frame.value<QVideoFrame>());
    }
};

} // namespace

} // namespace vesk

extern "C" Q_DECL_EXPORT vesk::MediaBackend *vesk_media_backend()
{
    // Lives as long as the process, like the module.
    static auto *backend = new vesk::QtMediaBackend;
    return backend;
}
