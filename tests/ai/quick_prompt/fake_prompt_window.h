#pragma once

#include "ai/quick_prompt/quick_prompt_standalone.h"

namespace vesk::test {

// The quick prompt's window as its tests see it: where it was last placed and whether it shows.
struct FakePromptWindow : QuickPromptWindowHost
{
    std::optional<QRect> area = QRect(0, 0, 1600, 900);
    std::optional<QRect> shownAt;
    bool visible = false;
    int shows = 0;

    std::optional<QRect> primaryWorkArea() override { return area; }
    void showAt(const QRect &bounds) override
    {
        shownAt = bounds;
        visible = true;
        ++shows;
    }
    void showCentred(const QSize &) override
    {
        visible = true;
        ++shows;
    }
    void hide() override { visible = false; }
    void focus() override {}
};

} // namespace vesk::test
