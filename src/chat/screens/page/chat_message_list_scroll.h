#pragma once

#include <QString>

namespace vesk {

// The message list's scroll decisions: when the scroll-to-bottom button shows, when a jump is
// fast enough to draw light, and when the list scrolls to its end on opening. The view calls
// onScroll on every scroll and frameDone after the frame it asked for.
class ChatMessageListScroll
{
public:
    static constexpr double kBottomButtonDistance = 40;
    static constexpr double kFastScrollJump = 800;

    // True when the view should ask for one update after the next frame.
    bool onScroll(double offset, double maxExtent);
    void frameDone(double offset);
    // A room given with messages opens at its newest; true when the view should scroll.
    bool shouldScrollToEndOnOpen(const QString &roomId, int messageCount);

    bool suppressBottomButton = false;
    bool showBottomButton = false;
    bool fastScroll = false;
    int scrollTick = 0;

private:
    double lastFrameOffset_ = 0;
    bool updatePending_ = false;
    QString scrolledRoom_;
};

} // namespace vesk
