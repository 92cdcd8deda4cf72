// vesk-devserver: the stand-in backend for running the client locally, and the stand-in
// release service on a port of its own.
//   vesk-devserver [--port N] [--release-port N] [--release-mode M] [--release-bad-checksum]
//                  [--hostile]
//   (ports default to 8765 and 8766, 0 picks a free port; M is allowed, update, forced or
//   maintenance; --hostile, or VESK_DEVSERVER_HOSTILE=1, adds the hostile content set)

#include "devserver/dev_server.h"
#include "devserver/hostile_content.h"
#include "devserver/release_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// Both servers live on this stack frame, so they serve until the event loop ends. Each failure on
// the way returns 1 before the loop starts, and the process then exits with neither server
// running.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vesk-devserver"));
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                  QStringLiteral("port"), QStringLiteral("8765"));
    parser.addOption(portOption);
    QCommandLineOption releasePortOption(QStringLiteral("release-port"),
                                         QStringLiteral("Port of the release service."),
                                         QStringLiteral("port"), QStringLiteral("8766"));
    QCommandLineOption releaseModeOption(
        QStringLiteral("release-mode"),
        QStringLiteral("Release answer: allowed, update, forced or maintenance."),
        QStringLiteral("mode"), QStringLiteral("allowed"));
    QCommandLineOption badChecksumOption(
        QStringLiteral("release-bad-checksum"),
        QStringLiteral("Publish a checksum that does not match the installer."));
    parser.addOption(releasePortOption);
    parser.addOption(releaseModeOption);
    parser.addOption(badChecksumOption);
    QCommandLineOption hostileOption(
        QStringLiteral("hostile"),
        QStringLiteral("Serve the hostile content set: huge, deeply nested and spoofing texts "
                       "and file names."));
    parser.addOption(hostileOption);
    // Answers --help and rejects unknown options by ending the process itself, so the code below
    // only runs with options that parsed.
    parser.process(app);
    // The mode is checked before a port is opened, so a mistyped one fails at once; the result
    // holds no value for an unknown name.
    const auto mode = vesk::dev::DevReleaseService::parseMode(parser.value(releaseModeOption));
    if (!mode) {
        std::fprintf(stderr, "vesk-devserver: unknown release mode %s\n",
                     qPrintable(parser.value(releaseModeOption)));
        return 1;
    }

    vesk::dev::DevServer server;
    // The extra content goes in before the server listens, so that the first client already finds
    // it.
    if (parser.isSet(hostileOption))
        vesk::dev::HostileContent::add(server);
    // Zero has two meanings here: passed in it asks for a free port, returned it means that
    // listening failed.
    const quint16 port = server.listenLocal(parser.value(portOption).toUShort());
    if (port == 0) {
        std::fprintf(stderr, "vesk-devserver: cannot listen on 127.0.0.1:%s\n",
                     qPrintable(parser.value(portOption)));
        return 1;
    }
    vesk::dev::DevReleaseService releases;
    // Mode and checksum behaviour are set before listening, so no request is answered with the
    // defaults.
    releases.setMode(*mode);
    releases.setChecksumMatches(!parser.isSet(badChecksumOption));
    if (releases.listenLocal(parser.value(releasePortOption).toUShort()) == 0) {
        std::fprintf(stderr, "vesk-devserver: cannot listen on 127.0.0.1:%s\n",
                     qPrintable(parser.value(releasePortOption)));
        return 1;
    }
    // The address comes from the server and not from the option, because with port 0 the real port
    // is known only after listening.
    std::printf("vesk-devserver listening on %s\n", qPrintable(server.baseAddress()));
    std::printf("release service listening on %s (%s)\n", qPrintable(releases.baseAddress()),
                qPrintable(parser.value(releaseModeOption)));
    std::printf("demo sign-in: phone %s, code %s\n", vesk::dev::DevServer::kDemoPhone,
                vesk::dev::DevServer::kDemoCode);
    // Output to a pipe is buffered in blocks; without the flush, a script waiting for these lines
    // could wait as long as the event loop runs.
    std::fflush(stdout);
    return app.exec();
}
