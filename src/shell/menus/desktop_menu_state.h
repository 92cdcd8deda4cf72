#pragma once

// The native menu's state belongs to the desktop integration, which sends it.
#include "desktop/menu/desktop_menu_state.h"
