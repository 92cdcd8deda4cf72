// vesk-devserver: the stand-in backend for running the client locally.
//   vesk-devserver [--port N]   (default 8765; 0 picks a free port)

#include "devserver/dev_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vesk-devserver"));
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                  QStringLiteral("port"), QStringLiteral("8765"));
    parser.addOption(portOption);
    parser.process(app);

    vesk::dev::DevServer server;
    const quint16 port = server.listenLocal(parser.value(portOption).toUShort());
    if (port == 0) {
        std::fprintf(stderr, "vesk-devserver: cannot listen on 127.0.0.1:%s\n",
                     qPrintable(parser.value(portOption)));
        return 1;
    }
    std::printf("vesk-devserver listening on %s\n", qPrintable(server.baseAddress()));
    std::printf("demo sign-in: phone %s, code %s\n", vesk::dev::DevServer::kDemoPhone,
                vesk::dev::DevServer::kDemoCode);
    std::fflush(stdout);
    return app.exec();
}
