// A small program for the hotkey test: registers one system-wide hotkey through the hotkeys
// plug-in on the display it is started on, prints "registered true|false", then prints
// "pressed <id>" for every press it receives.

#include "plugins/hotkeys_plugin.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString sequence = arguments.value(1, QStringLiteral("Ctrl+Shift+Space"));
    QObject owner;
    auto *hotkeys = new vesk::plugins::HotkeysPlugin(&owner);
    QTextStream out(stdout);
    QObject::connect(hotkeys, &vesk::plugins::HotkeysPlugin::hotkeyPressed,
                     [&out](const QString &id) { out << "pressed " << id << Qt::endl; });
    const bool registered = hotkeys->registerHotkey(QStringLiteral("quick_prompt"), sequence);
    out << "registered " << (registered ? "true" : "false") << Qt::endl;
    return application.exec();
}
