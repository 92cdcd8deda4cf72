/*
 * Exports the plug-in classes while building their library and imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(VESK_PLUGINS_BUILD)
#define VESK_PLUGINS_EXPORT Q_DECL_EXPORT
#else
#define VESK_PLUGINS_EXPORT Q_DECL_IMPORT
#endif
