#pragma once

#include "plugins/native_plugin.h"

#include <QUrl>

namespace vesk::plugins {

// Opens addresses in the default browser. Only http and https are handed to the system:
// an address that came from remote data must never start a local program.
class VESK_PLUGINS_EXPORT UrlOpenerPlugin : public NativePlugin
{
    Q_OBJECT

public:
    explicit UrlOpenerPlugin(QObject *parent);

    static bool isOpenable(const QUrl &url);
    bool openUrl(const QUrl &url);
};

} // namespace vesk::plugins
