#pragma once

#include "plugins/native_plugin.h"

#include <QHash>
#include <QKeyCombination>

#include <functional>
#include <memory>

namespace vesk::plugins {

// The platform's system-wide key grab: RegisterHotKey on Windows, a key grab on the root
// window of an X11 display on Linux. None elsewhere (Wayland has no such grab for clients).
class SystemHotkeys
{
public:
    virtual ~SystemHotkeys() = default;
    // False when the combination cannot be grabbed (another program holds it, an unknown key).
    virtual bool grab(int id, QKeyCombination combination) = 0;
    virtual void release(int id) = 0;

    std::function<void(int id)> onPressed;

    // The grab of the running platform, or none.
    static std::unique_ptr<SystemHotkeys> create();
};

// System-wide hotkeys: a key combination that reaches the program whichever window has the
// keyboard. Where the platform has no grab, registering answers false; that is logged once.
class VESK_PLUGINS_EXPORT HotkeysPlugin : public NativePlugin
{
    Q_OBJECT

public:
    explicit HotkeysPlugin(QObject *parent);
    // With a grab of the caller's choosing (none for a desktop without one); for tests.
    HotkeysPlugin(QObject *parent, std::unique_ptr<SystemHotkeys> system);
    ~HotkeysPlugin() override;

    // `keySequence` in QKeySequence's portable form ("Ctrl+Shift+Space"), one combination.
    // Registering an identifier again replaces its combination.
    bool registerHotkey(const QString &id, const QString &keySequence);
    void unregisterHotkey(const QString &id);
    void unregisterAll();
    bool isRegistered(const QString &id) const { return ids_.contains(id); }

Q_SIGNALS:
    void hotkeyPressed(const QString &id);

private:
    bool ensureSystem();
    void adopt(std::unique_ptr<SystemHotkeys> system);

    std::unique_ptr<SystemHotkeys> system_;
    bool triedSystem_ = false;
    QHash<QString, int> ids_;
    int nextId_ = 1;
};

} // namespace vesk::plugins
