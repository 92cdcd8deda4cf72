#pragma once

#include "chat/data/chat_room_model.h"

#include <optional>

namespace vesk {

// The chat page's geometry and what stands at the bottom of the open room: the column that
// holds the composer (or the read-only notice or the join prompt) and the reply preview, the
// gutter beside it, and when the window is too narrow for the room sidebar.
namespace ChatPageLayout {

// Below this window width the sidebar is hidden and the page is compact.
inline constexpr double kCompactBelow = 600;
// The message column's reading width, and the room the bottom column takes beside it.
inline constexpr double kReadingWidth = 840;
inline constexpr double kColumnOverhang = 40;
inline constexpr double kNoticeHeight = 48;
inline constexpr double kPreviewHeight = 60;

struct Column
{
    double x = 0;
    double width = 0;
    double gutter = 0;
};

enum class BottomArea
{
    composer,
    joinPrompt,
    readOnlyNotice
};

bool isCompact(double windowWidth);
// 8 on areas of 600 and more, 12 on narrower ones.
double gutter(double areaWidth);
// The bottom column in a room area `areaWidth` wide: 920 wide and centred on the reading
// column once that fits with the gutters, else the area less a gutter on either side.
Column bottomColumn(double areaWidth);
// The distance of the bottom column from the area's bottom.
double bottomInset(bool compact, double windowBottomPadding);
// No open room: true. Else the membership's own say, or without one every room but those
// where only admins post.
bool canPost(const std::optional<ChatRoomModel> &room);
BottomArea bottomArea(const std::optional<ChatRoomModel> &room);
// The room the bottom column takes over the message list.
double composerAreaHeight(bool canPost, double composerHeight, bool previewShown);
// A reported composer height is taken only when it moves by more than half a pixel, so that
// measuring does not rebuild in a loop.
bool takesComposerHeight(double stored, double reported);

} // namespace ChatPageLayout

} // namespace vesk
