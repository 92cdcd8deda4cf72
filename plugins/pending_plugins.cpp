/*
 * Gives each facility its registered name and a neutral answer to its calls. Most calls go through
 * notAvailable, which logs the plug-in and the call, and then return false or an empty value, so
 * callers take the same path as for a failure. Two differ: ensureInitialized does nothing
 * silently, and isGranted answers true.
 */
#include "plugins/pending_plugins.h"

namespace vesk::plugins {

namespace {
// Takes the base class, so one helper serves all the facilities here; pluginName() tells them
// apart in the log. noquote() keeps quotation marks off the QString part of the line.
void notAvailable(const NativePlugin *plugin, const char *call)
{
    qCInfo(lcPlugins).noquote() << plugin->pluginName() + QLatin1String(": ") << call
                                << "is not available in this build yet";
}
} // namespace

FileDropPlugin::FileDropPlugin(QObject *parent) : NativePlugin(QStringLiteral("file_drop"), parent)
{}

FileDialogsPlugin::FileDialogsPlugin(QObject *parent)
    : NativePlugin(QStringLiteral("file_dialogs"), parent)
{}

// The empty list means no file was chosen, whatever the filters say.
QStringList FileDialogsPlugin::pickFiles(const QStringList &, bool)
{
    notAvailable(this, "pickFiles");
    return {};
}

QString FileDialogsPlugin::saveFile(const QString &)
{
    notAvailable(this, "saveFile");
    return {};
}

MediaLibrariesPlugin::MediaLibrariesPlugin(QObject *parent)
    : NativePlugin(QStringLiteral("media_libraries"), parent)
{}

// Logs nothing, so it can be called repeatedly without filling the log.
void MediaLibrariesPlugin::ensureInitialized() {}

VideoOutputPlugin::VideoOutputPlugin(QObject *parent)
    : NativePlugin(QStringLiteral("video_output"), parent)
{}

ClipboardPlugin::ClipboardPlugin(QObject *parent)
    : NativePlugin(QStringLiteral("clipboard"), parent)
{}

// False tells the caller that the clipboard was left as it was.
bool ClipboardPlugin::copyFiles(const QStringList &)
{
    notAvailable(this, "copyFiles");
    return false;
}

bool ClipboardPlugin::copyImage(const QString &)
{
    notAvailable(this, "copyImage");
    return false;
}

PermissionsPlugin::PermissionsPlugin(QObject *parent)
    : NativePlugin(QStringLiteral("permissions"), parent)
{}

bool PermissionsPlugin::isGranted(const QString &)
{
    // The desktop grants what the Windows build grants: nothing needs asking up front.
    return true;
}

PrintingPlugin::PrintingPlugin(QObject *parent) : NativePlugin(QStringLiteral("printing"), parent)
{}

bool PrintingPlugin::printPdf(const QString &)
{
    notAvailable(this, "printPdf");
    return false;
}

AudioRecorderPlugin::AudioRecorderPlugin(QObject *parent)
    : NativePlugin(QStringLiteral("audio_recorder"), parent)
{}

bool AudioRecorderPlugin::start(const QString &)
{
    notAvailable(this, "start");
    return false;
}

// Empty whether or not start was called before, since start keeps no state.
QString AudioRecorderPlugin::stop()
{
    notAvailable(this, "stop");
    return {};
}

SharePlugin::SharePlugin(QObject *parent) : NativePlugin(QStringLiteral("share"), parent) {}

bool SharePlugin::shareFiles(const QStringList &, const QString &)
{
    notAvailable(this, "shareFiles");
    return false;
}

} // namespace vesk::plugins
