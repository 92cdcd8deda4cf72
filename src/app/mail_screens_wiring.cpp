/*
 * Fills one MailScreenServices with the window's and the session's objects and hands it to a new
 * MailScreens, which then hears of every shell state change. Workspace, user, date format and text
 * direction are given as callbacks that read the current state at each call, so the mail pages
 * need no copy of their own. The callbacks hold this scope, the window and the translations
 * without owning them, so these must outlive the screens.
 */
#include "app/letter_print_dialog.h"
#include "app/mail_wiring.h"
#include "app/session_wiring.h"
#include "app/window_scope.h"
#include "core/i18n/translation_service.h"
#include "core/navigation/app_router.h"
#include "core/network/api_client.h"
#include "core/providers/core_providers.h"
#include "mail/mail_notifiers.h"
#include "mail/screens/mail_screens.h"
#include "plugins/plugin_registrar.h"
#include "plugins/url_opener_plugin.h"
#include "profile/app_settings_notifier.h"
#include "shell/shell_view_model.h"
#include "ui_kit/overlays/app_toasts.h"
#include "ui_kit/theme/app_colors.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QQmlEngine>
#include <QQuickView>

namespace vesk::app {

// The mail page, its letters and dialogs over this window's shell, mail view models and
// sockets. A printed letter goes to the system's print dialog.
void WindowScope::makeMailScreens(QQuickView *window, SessionServices &services)
{
    MailScreenServices mail;
    mail.notifiers = &container.read(mailNotifiersProvider);
    mail.planStatus = &container.read(mailPlanStatusProvider);
    mail.cache = &services.cache;
    mail.connectivity = &services.connectivity;
    mail.sockets = container.read(chatSocketSettingsProvider);
    mail.navigate = [this](const QString &location) { router->go(location); };
    // No current workspace gives nullopt, which differs from a workspace whose `canMail` is false:
    // that one is still returned, with its id.
    mail.currentWorkspace = [this]() -> std::optional<MailWorkspaceAccess> {
        const std::optional<WorkspaceModel> &current = shell->state().currentWorkspace;
        if (!current)
            return std::nullopt;
        return MailWorkspaceAccess{current->id, current->permissions.canMail};
    };
    mail.currentUser = [this]() -> std::optional<MailCurrentUser> {
        const std::optional<UserProfile> &user = shell->state().currentUser;
        if (!user)
            return std::nullopt;
        return MailCurrentUser{user->id, user->displayName, user->avatarUrl};
    };
    const TranslationService &translations = processBasics().translations;
    mail.translate = [&translations](const QString &key) { return translations.translate(key); };
    mail.toast = [window, &translations](const QString &text, int colorRole) {
        // The type id is looked up once, at the first toast, and kept for the process; the
        // singleton itself is fetched from this window's engine each time.
        static const int toastsType = qmlTypeId("Vesk.UiKit", 1, 0, "AppToasts");
        auto *toasts = window->engine()->singletonInstance<AppToasts *>(toastsType);
        if (!toasts)
            return;
        // Keys are translated; a server's message is shown as it came.
        const bool isKey =
            text.startsWith(QLatin1String("mail.")) || text.startsWith(QLatin1String("sidebar."));
        // For example, "mail.print_failed" is translated, while a server's "Mailbox full" has
        // neither prefix and is shown unchanged. A new group of keys needs its prefix in the test
        // above, or the raw key is shown.
        toasts->show(isKey ? translations.translate(text) : text, colorRole);
    };
    mail.dateFormat = [this, &translations] {
        AppDateFormat format;
        format.language = translations.language();
        format.calendar = settings.state().calendarSystem;
        return format;
    };
    mail.rightToLeft = [&translations] { return translations.isRightToLeft(); };
    mail.backendAddress = [] { return backendBaseUrl(); };
    auto *opener =
        plugins::PluginRegistrar::forEngine(window->engine())->plugin<plugins::UrlOpenerPlugin>();
    // The plug-in is held weakly: once it is gone, a web link returns false instead of reaching a
    // dead object.
    mail.openUrl = [opener = QPointer<plugins::UrlOpenerPlugin>(opener)](const QUrl &url) {
        // The letter's links are checked before they get here: web pages go through the
        // window's browser plug-in, mail addresses to the mail program.
        if (url.scheme() == QLatin1String("mailto"))
            return QDesktopServices::openUrl(url);
        return opener && opener->openUrl(url);
    };
    // Copies `mail.toast` at this point, so the toast must be set earlier. The copy also stays
    // valid after `mail` is moved into the screens.
    mail.printPdf = [toast = mail.toast](const QString &jobName, const QByteArray &pdf,
                                         const MailScreenServices::PrintPages &pages) {
        return showLetterPrintDialog(jobName, pdf, pages, [toast] {
            if (toast)
                toast(QStringLiteral("mail.print_failed"), ColorRole::Error);
        });
    };
    mailScreens = std::make_unique<MailScreens>(std::move(mail));
    MailScreens *screens = mailScreens.get();
    // With the screens as the connection's context, it ends when they are destroyed, so the raw
    // pointer in the lambda is not used afterwards.
    QObject::connect(shell, &ShellViewModel::stateChanged, screens,
                     [screens] { screens->shellChanged(); });
}

} // namespace vesk::app
