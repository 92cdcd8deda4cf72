#pragma once

namespace vesk {

// The profile page's pinned header as it collapses from the identity area into a slim bar.
struct ProfileHeaderGeometry
{
    double minExtent = 0;
    double maxExtent = 0;
    // 0 expanded .. 1 collapsed.
    double progress = 0;
    double cornerRadius = 24;
    // The frosted bar, the bottom shade and the fill's opacity over a picture.
    double bar = 0;
    // The letter-avatar block, the scrim and the bottom block.
    double content = 1;
    double backdropOpacity = 1;
    double backdropScale = 1;
    // The identity chip of the collapsed bar.
    double chip = 0;
    double chipScale = 0.75;
};

// topInset is the window's top inset; shrinkOffset how far the page has scrolled.
ProfileHeaderGeometry profileHeaderGeometry(double topInset, bool hasAvatar, bool narrow,
                                            double shrinkOffset);

} // namespace vesk
