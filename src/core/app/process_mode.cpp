/*
 * Decides from the command line what kind of process this is. The forms are tested in a fixed
 * order and the first match returns: quick prompt worker, new window, then the positional
 * "multi_window" form; without a match the process is the primary one. Window settings travel as
 * JSON text that is searched for exact fragments, so the code that writes this text and the code
 * that reads it have to agree on the spelling.
 */
#include "core/app/process_mode.h"

#include <algorithm>

namespace vesk {

namespace {
bool anyStartsWith(const QStringList &arguments, QLatin1String prefix)
{
    return std::any_of(arguments.cbegin(), arguments.cend(),
                       [prefix](const QString &a) { return a.startsWith(prefix); });
}
} // namespace

ProcessStart selectProcessMode(const QStringList &arguments)
{
    ProcessStart start;
    if (anyStartsWith(arguments, QLatin1String("--mode=quick_prompt"))) {
        start.mode = ProcessMode::QuickPromptWorker;
        start.hidden = arguments.contains(QStringLiteral("--hidden"));
        // The numbers 8 and 7 are the lengths of the two prefixes. When an option is repeated the
        // last one wins, and "--theme=" with nothing after it gives a set but empty theme.
        for (const QString &argument : arguments) {
            if (argument.startsWith(QLatin1String("--theme=")))
                start.theme = argument.mid(8);
            else if (argument.startsWith(QLatin1String("--lang=")))
                start.language = argument.mid(7);
        }
        return start;
    }
    if (anyStartsWith(arguments, QLatin1String("--mode=new_window"))) {
        const bool rtl = arguments.contains(QStringLiteral("--rtl=true"));
        start.mode = ProcessMode::SecondaryWindow;
        // Written without spaces because secondaryWindowIsRtl looks for exactly "isRTL":false.
        start.windowArgument = QStringLiteral("{\"businessId\":\"secondary_window\",\"isRTL\":") +
                               (rtl ? QStringLiteral("true") : QStringLiteral("false")) +
                               QLatin1Char('}');
        return start;
    }
    // Here the JSON is the third argument. With fewer than three the text stays empty, which
    // selects a secondary window.
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("multi_window")) {
        const QString json = arguments.size() >= 3 ? arguments.at(2) : QString();
        start.mode = json.contains(QLatin1String("\"businessId\":\"quick_prompt\""))
                         ? ProcessMode::QuickPromptSubWindow
                         : ProcessMode::SecondaryWindow;
        start.windowArgument = json;
        return start;
    }
    return start;
}

bool secondaryWindowIsRtl(const QString &windowArgument)
{
    // Empty text or text without the field therefore counts as right-to-left.
    if (windowArgument.contains(QLatin1String("\"isRTL\":false")))
        return false;
    return true;
}

bool startsInBackground(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--background"));
}

} // namespace vesk
