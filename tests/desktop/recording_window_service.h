/*
 * Stands in for the real window in tests: requests append a fixed word to one list, so a test can
 * compare the whole sequence.
 */
#pragma once

#include "core/app/window_service.h"

#include <QStringList>

namespace vesk::test {

// A window service that only records what it was asked, in order.
class RecordingWindowService : public WindowService
{
public:
    void initialize(const QString &) override { calls << "initialize"; }
    void revealWindow() override { calls << "reveal"; }
    void focus() override { calls << "focus"; }
    void show() override { calls << "show"; }
    void hide() override { calls << "hide"; }
    void restore() override { calls << "restore"; }
    void maximize() override { calls << "maximize"; }
    // A fixed answer, even after maximize.
    bool isMaximized() const override { return false; }
    // Leaves no entry, as do setPreventClose and setRtl, so expected lists must not contain them.
    void startDragging() override {}
    void close() override { calls << "close"; }
    void setPreventClose(bool) override {}
    void snapToTopHalf() override { calls << "top"; }
    void snapToBottomHalf() override { calls << "bottom"; }
    void openNewWindow() override { calls << "new window"; }
    void setRtl(bool) override {}
    // Fixed as well; setRtl does not change it.
    bool isRtl() const override { return true; }

    QStringList calls;
};

} // namespace vesk::test
