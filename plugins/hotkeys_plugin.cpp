/*
 * Ties text identifiers to the numbers a platform key grab works with, and turns a grabbed press
 * back into a signal carrying the identifier. Registering obtains the grab on first use and
 * records the number only after the grab succeeds; presses return through the callback that adopt
 * installs.
 */
#include "plugins/hotkeys_plugin.h"

#include <QGuiApplication>
#include <QKeySequence>

namespace vesk::plugins {

HotkeysPlugin::HotkeysPlugin(QObject *parent) : NativePlugin(QStringLiteral("hotkeys"), parent) {}

HotkeysPlugin::HotkeysPlugin(QObject *parent, std::unique_ptr<SystemHotkeys> system)
    : HotkeysPlugin(parent)
{
    // Counts as tried even when the given grab is null, so ensureSystem does not put the
    // platform's own in its place.
    triedSystem_ = true;
    adopt(std::move(system));
}

void HotkeysPlugin::adopt(std::unique_ptr<SystemHotkeys> system)
{
    system_ = std::move(system);
    if (system_) {
        system_->onPressed = [this](int number) {
            const QString id = ids_.key(number);
            if (!id.isEmpty())
                Q_EMIT hotkeyPressed(id);
        };
    }
}

HotkeysPlugin::~HotkeysPlugin()
{
    unregisterAll();
}

bool HotkeysPlugin::ensureSystem()
{
    if (!triedSystem_) {
        triedSystem_ = true;
        adopt(SystemHotkeys::create());
        if (!system_) {
            // Said once per process: every window's engine has its own plug-in.
            static bool said = false;
            if (!std::exchange(said, true))
                qCInfo(lcPlugins).noquote()
                    << QStringLiteral("hotkeys: system-wide hotkeys are not available on the "
                                      "\"%1\" platform")
                           .arg(QGuiApplication::platformName());
        }
    }
    return system_ != nullptr;
}

bool HotkeysPlugin::registerHotkey(const QString &id, const QString &keySequence)
{
    const QKeySequence sequence = QKeySequence::fromString(keySequence, QKeySequence::PortableText);
    // "Ctrl+K, Ctrl+C" counts two and is refused; empty text counts none, and testing the count
    // first keeps sequence[0] in range.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return false;
    if (!ensureSystem())
        return false;
    // The old grab goes first, so the same combination can be taken again; if the new one is
    // refused, the identifier stays unregistered.
    unregisterHotkey(id);
    const int number = nextId_++;
    if (!system_->grab(number, sequence[0]))
        return false;
    ids_.insert(id, number);
    return true;
}

void HotkeysPlugin::unregisterHotkey(const QString &id)
{
    const auto found = ids_.constFind(id);
    if (found == ids_.constEnd())
        return;
    if (system_)
        system_->release(*found);
    ids_.erase(found);
}

void HotkeysPlugin::unregisterAll()
{
    // keys() returns a copy, which lets unregisterHotkey erase from ids_ during the loop.
    for (const QString &id : ids_.keys())
        unregisterHotkey(id);
}

} // namespace vesk::plugins
