/*
 * Loads the media library from the program's own folder and keeps the outcome, backend or error
 * text, for later calls.
 */
#include "media_backend.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace vesk {

namespace {

struct LoadedBackend
{
    MediaBackend *backend = nullptr;
    QString error;
};

const LoadedBackend &loaded()
{
    // Concurrent first callers wait for this one initialisation; a failure is kept too and not
    // retried.
    static const LoadedBackend backend = [] {
        QLibrary module(QDir(QCoreApplication::applicationDirPath())
                            .absoluteFilePath(QStringLiteral("vesk_media_backend")));
        // resolve() loads the library itself, which stays loaded after the local QLibrary is
        // destroyed, so the backend's code remains valid.
        const auto entry =
            reinterpret_cast<MediaBackendEntry>(module.resolve(kMediaBackendEntryName));
        if (!entry)
            return LoadedBackend{nullptr, QStringLiteral("media playback is not available: ") +
                                              module.errorString()};
        return LoadedBackend{entry(), {}};
    }();
    return backend;
}

} // namespace

MediaBackend *mediaBackend(QString *error)
{
    const LoadedBackend &backend = loaded();
    // After a successful load this clears the caller's text.
    if (error)
        *error = backend.error;
    return backend.backend;
}

} // namespace vesk
