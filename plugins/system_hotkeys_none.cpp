#include "plugins/hotkeys_plugin.h"

namespace vesk::plugins {

// Platforms without a system-wide key grab for this program.
std::unique_ptr<SystemHotkeys> SystemHotkeys::create()
{
    return nullptr;
}

} // namespace vesk::plugins
