/*
 * Works out the bottom column's place and what it holds from widths and the room alone, storing
 * nothing. bottomColumn builds on gutter, and bottomArea on canPost.
 */
#include "chat_page_layout.h"

#include <QtMath>

namespace vesk::ChatPageLayout {

bool isCompact(double windowWidth)
{
    return windowWidth < kCompactBelow;
}

double gutter(double areaWidth)
{
    return areaWidth >= kCompactBelow ? 8 : 12;
}

Column bottomColumn(double areaWidth)
{
    const double side = gutter(areaWidth);
    // The gutter is 8 at this size, so the switch comes at 840 + 2 * 48 = 936. An area of 1000
    // gives x 40 and width 920; one of 700 gives x 8 and width 684.
    if (areaWidth >= kReadingWidth + 2 * (side + kColumnOverhang))
        return {(areaWidth - kReadingWidth) / 2 - kColumnOverhang,
                kReadingWidth + 2 * kColumnOverhang, side};
    return {side, qMax(0.0, areaWidth - 2 * side), side};
}

double bottomInset(bool compact, double windowBottomPadding)
{
    return compact ? 6 + windowBottomPadding : 6;
}

bool canPost(const std::optional<ChatRoomModel> &room)
{
    if (!room)
        return true;
    if (room->membership)
        return room->membership->canPost;
    return room->postPolicy != ChatPostPolicyModel::admins;
}

BottomArea bottomArea(const std::optional<ChatRoomModel> &room)
{
    if (canPost(room))
        return BottomArea::composer;
    // Reading `room` is valid here, since canPost returns true without one.
    if (room->type == ChatRoomTypeModel::channel &&
        (!room->membership || room->membership->status != QLatin1String("active")))
        return BottomArea::joinPrompt;
    return BottomArea::readOnlyNotice;
}

double composerAreaHeight(bool canPost, double composerHeight, bool previewShown)
{
    return (canPost ? composerHeight : kNoticeHeight) + (previewShown ? kPreviewHeight : 0);
}

bool takesComposerHeight(double stored, double reported)
{
    return qAbs(stored - reported) > 0.5;
}

} // namespace vesk::ChatPageLayout
