// The floor of bench/startup_bench.py: a bare Qt Quick window, made as the runner makes the
// client's (1366 x 768, hidden until its view is ready), showing a page like the sign-in page
// (a backdrop picture, a card with a title, a text field and a button) and nothing else: no
// code image, no services, no keychain. Its one argument is the backdrop picture. It logs the
// lines the benchmark waits for, so that the client's figures can be read against what Qt
// Quick itself costs on the same machine and in the same run.

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <atomic>
#include <cstdio>

namespace {

const char kPage[] = R"(
import QtQuick
Rectangle {
    color: "#f4f5f7"
    Image {
        anchors.fill: parent
        source: "%1"
        fillMode: Image.PreserveAspectCrop
    }
    Rectangle {
        anchors.centerIn: parent
        width: 380; height: 260; radius: 24
        color: "white"; border.color: "#e2e4e8"
        Column {
            anchors.centerIn: parent
            spacing: 16
            Text { text: "ورود به حساب"; font.pixelSize: 20; font.weight: Font.DemiBold }
            Rectangle {
                width: 300; height: 44; radius: 22; border.color: "#d0d3d9"
                TextInput { anchors.fill: parent; anchors.margins: 12; text: "۹۱۲۳۴۵۶۷۸۹" }
            }
            Rectangle {
                width: 300; height: 44; radius: 22; color: "#3b5bdb"
                Text { anchors.centerIn: parent; text: "دریافت کد"; color: "white" }
            }
        }
    }
}
)";

void say(const char *line)
{
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // Made before the window, so that a swap during the window's teardown still finds it.
    std::atomic_bool framed = false;
    QQuickView window;
    window.setPosition(10, 10);
    window.resize(1366, 768);
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    bool shown = false;
    QObject::connect(&window, &QWindow::visibleChanged, &window, [&shown](bool visible) {
        if (visible && !std::exchange(shown, true))
            say("Main window shown");
    });
    // Written on the render thread as the frame is swapped, as the client writes its own.
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&framed] {
            if (!framed.exchange(true))
                say("Main window first frame");
        },
        Qt::DirectConnection);
    // The backdrop picture: the client's still of its ambient video, given by the benchmark.
    const QString picture =
        argc > 1 ? QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])).toString() : QString();
    QQmlComponent page(window.engine());
    page.setData(QString::fromUtf8(kPage).arg(picture).toUtf8(), QUrl(QStringLiteral("floor.qml")));
    auto *root = qobject_cast<QQuickItem *>(page.create());
    if (!root) {
        say(qPrintable(page.errorString()));
        return 1;
    }
    window.setContent(QUrl(), &page, root);
    QTimer::singleShot(0, &window, [&window] { window.show(); });
    return application.exec();
}
