#include "app_avatar_stack_layout.h"

#include <algorithm>

namespace vesk {

int AppAvatarStackLayout::visibleCount() const
{
    return std::clamp(maxVisible_, 0, std::max(childCount_, 0));
}

int AppAvatarStackLayout::hiddenCount() const
{
    const int total = totalCount_ >= 0 ? totalCount_ : childCount_;
    return total - visibleCount();
}

bool AppAvatarStackLayout::shown() const
{
    return visibleCount() > 0 || hiddenCount() > 0;
}

double AppAvatarStackLayout::step() const
{
    // An overlap larger than the avatar still moves each one on by a pixel.
    return std::clamp(size_ - overlap_, 1.0, std::max(1.0, size_));
}

double AppAvatarStackLayout::width() const
{
    if (!shown())
        return 0;
    const int visible = visibleCount();
    if (hiddenCount() <= 0)
        return (visible - 1) * step() + size_;
    return visible * step() + size_;
}

} // namespace vesk
