// Puts the files named on the command line on the display's clipboard, as a file manager's
// copy does, and keeps them there until it is ended.

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QList<QUrl> files;
    for (const QString &path : application.arguments().mid(1))
        files.append(QUrl::fromLocalFile(path));
    auto *data = new QMimeData;
    data->setUrls(files);
    QGuiApplication::clipboard()->setMimeData(data);
    std::printf("holding\n");
    std::fflush(stdout);
    return application.exec();
}
