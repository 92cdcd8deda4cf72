#pragma once

// Native facilities whose behaviour arrives with the modules that use them. Each is
// registered now, in its place in the runner's order, with the calls its users make; until
// then a call only logs that the facility is not available yet and answers "nothing".

#include "plugins/native_plugin.h"

#include <QStringList>
#include <QUrl>

namespace vesk::plugins {

// Files dropped onto the window.
class VESK_PLUGINS_EXPORT FileDropPlugin : public NativePlugin
{
    Q_OBJECT
public:
    explicit FileDropPlugin(QObject *parent);
Q_SIGNALS:
    void filesDropped(const QStringList &paths);
};

// Open and save dialogs.
class VESK_PLUGINS_EXPORT FileDialogsPlugin : public NativePlugin
{
    Q_OBJECT
public:
    explicit FileDialogsPlugin(QObject *parent);
    QStringList pickFiles(const QStringList &nameFilters, bool multiple);
    QString saveFile(const QString &suggestedName);
};

// Native libraries of the media player.
class VESK_PLUGINS_EXPORT MediaLibrariesPlugin : public NativePlugin
{
    Q_OBJECT
public:
    explicit MediaLibrariesPlugin(QObject *parent);
    void ensureInitialized();
};

// Video output of the media player into a view.
class VESK_PLUGINS_EXPORT VideoOutputPlugin : public NativePlugin
{
    Q_OBJECT
public:
    explicit VideoOutputPlugin(QObject *parent);
};

// Clipboard for images and files.
class VESK_PLUGINS_EXPORT ClipboardPlugin : public NativePlugin
{
    Q_OBJECT
public:
    explicit ClipboardPlugin(QObject *parent);
    bool copyFiles(const QStringList &paths);
    bool copyImage(const QString &path);
};

// Permission queries (microphone, notifications).
class VESK_PLUGINS_EXPORT PermissionsPlugin : public NativePlugin
{
    Q_OBJECT
public:
    explicit PermissionsPlugin(QObject *parent);
    bool isGranted(const QString &permission);
};

// Printing and PDF output.
class VESK_PLUGINS_EXPORT PrintingPlugin : public NativePlugin
{
    Q_OBJECT
public:
    explicit PrintingPlugin(QObject *parent);
    bool printPdf(const QString &pdfPath);
};

// Audio recorder.
class VESK_PLUGINS_EXPORT AudioRecorderPlugin : public NativePlugin
{
    Q_OBJECT
public:
    explicit AudioRecorderPlugin(QObject *parent);
    bool start(const QString &outputPath);
    QString stop();
};

// Sharing through the system share facility.
class VESK_PLUGINS_EXPORT SharePlugin : public NativePlugin
{
    Q_OBJECT
public:
    explicit SharePlugin(QObject *parent);
    bool shareFiles(const QStringList &paths, const QString &text);
};

} // namespace vesk::plugins
