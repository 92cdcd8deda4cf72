#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

enum class ProcessMode
{
    Primary,
    SecondaryWindow,
    QuickPromptSubWindow,
    QuickPromptWorker
};

// What the command line asks this process to be, decided once at start.
struct ProcessStart
{
    ProcessMode mode = ProcessMode::Primary;
    // Secondary window: the JSON argument text (searched as text, never parsed).
    QString windowArgument;
    // Quick prompt worker.
    bool hidden = false;
    std::optional<QString> theme;
    std::optional<QString> language;
};

ProcessStart selectProcessMode(const QStringList &arguments);

// Direction of a secondary window from its argument text: "isRTL":false makes it
// left-to-right, anything else right-to-left.
bool secondaryWindowIsRtl(const QString &windowArgument);

// "--background" among the arguments: the main window starts hidden in the tray.
bool startsInBackground(const QStringList &arguments);

} // namespace vesk
