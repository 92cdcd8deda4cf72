#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vesk {

class CreateNewActions;
class ShellGuards;
class ShellViewModel;

// The application-wide keyboard commands of the main layout, each by its identifier: what its
// keys are and what it does. Everything acts through the shell state, the guards, the
// create-new steps and the hooks the window's start gives (router, window, refresh).
class MainLayoutCommands : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window, made by its start")
    Q_PROPERTY(QVariantList shortcuts READ shortcutValues CONSTANT)

public:
    struct Hooks
    {
        std::function<QString()> location;
        // Goes to the location, replacing the current one.
        std::function<void(const QString &location)> navigate;
        std::function<void()> goBack{};
        std::function<void()> goForward{};
        // Pops the top of the router's page stack when there is one above the page.
        std::function<void()> closeTopRoute{};
        std::function<void()> openNewWindow{};
        std::function<void()> snapToTopHalf{};
        std::function<void()> snapToBottomHalf{};
        // The refresh with its notice.
        std::function<void()> refresh{};
        std::function<void()> search{};
        std::function<void()> showShortcuts{};
        // Opens a fresh AI conversation draft, dropping the open one, before its page shows.
        std::function<void()> startNewAiConversation{};
        // The system back request's steps: whether a page or dialog stands above the page,
        // whether the history can go back, and the leave of the whole application.
        std::function<bool()> canPop{};
        std::function<bool()> canGoBack{};
        std::function<void()> exitApplication{};
        // Monotonic milliseconds; tests hand in their own clock.
        std::function<qint64()> now{};
    };

    // What a system back request (the Back key, the mouse's back button) did, the first that
    // applies: leave the text field that has the focus, close the page or dialog on top, go
    // back in the history, show the hint that a second request leaves, or, within two seconds
    // of that hint, leave. Escape takes only the first two (None: it had nothing to do).
    enum class BackStep
    {
        LeaveField,
        ClosePage,
        GoBack,
        ExitHint,
        Exit,
        None
    };
    Q_ENUM(BackStep)
    static constexpr qint64 kExitWindowMs = 2000;

    struct Shortcut
    {
        QString id;
        // In QKeySequence's portable form ("Ctrl+Shift+P").
        QString sequence;
    };

    MainLayoutCommands(ShellViewModel &shell, ShellGuards &guards, CreateNewActions &create,
                       Hooks hooks, QObject *parent = nullptr);

    // Every command the layout binds, with its keys: the bound rows of the shortcut catalogue,
    // each with exactly its modifiers, then the extra back and forward keys. Quit (Ctrl+Q) is
    // bound by the root view for every page, the sign-in page included, and is not repeated.
    static QList<Shortcut> shortcutList();
    QVariantList shortcutValues() const;

    // Runs the command; an unknown identifier does nothing.
    Q_INVOKABLE void run(const QString &commandId);
    // The caller leaves the field (LeaveField) and shows the hint (ExitHint) itself.
    Q_INVOKABLE vesk::MainLayoutCommands::BackStep systemBack(bool focusInTextField);
    // Escape that nothing before the layout took: leave the field or close what stands on top,
    // no more. Going back in the history and leaving the application stay the back request's:
    // a desktop user presses Escape to dismiss things, and two presses must never end the
    // application while an upload or an answer is on its way.
    Q_INVOKABLE vesk::MainLayoutCommands::BackStep escape(bool focusInTextField);
    // Ctrl+1 to Ctrl+6: the modules of the catalogue in order.
    void openModuleByNumber(int index);

private:
    ShellViewModel &shell_;
    ShellGuards &guards_;
    CreateNewActions &create_;
    Hooks hooks_;
    // When the exit hint was last shown; none after any other step.
    std::optional<qint64> lastBackPressAt_;
};

} // namespace vesk
