#pragma once

#include "letter_row_data.h"

#include "chat/data/chat_socket_settings.h"
#include "core/locale/date_formatting.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

class QPagedPaintDevice;

#include <functional>
#include <optional>

namespace vesk {

class ConnectivityService;
class LocalCacheService;
class MailNotifiers;
class MailPlanStatusNotifier;

// The current workspace as the mail screens' gate reads it.
struct MailWorkspaceAccess
{
    QString id{};
    bool canMail = false;
};

// What the mail screens use of the window: the view models, the plan flags and their stored
// copy, the letters sockets, and the window's navigation, user, toasts, browser and printer.
struct MailScreenServices
{
    MailNotifiers *notifiers = nullptr;
    MailPlanStatusNotifier *planStatus = nullptr;
    LocalCacheService *cache = nullptr;
    // The backend's reachability, for the reply composer's send button; none counts as online.
    const ConnectivityService *connectivity = nullptr;
    ChatSocketSettings sockets{};
    std::function<void(const QString &location)> navigate{};
    std::function<std::optional<MailWorkspaceAccess>()> currentWorkspace{};
    std::function<std::optional<MailCurrentUser>()> currentUser{};
    // A translation key (or a message shown as it is) with its colour role.
    std::function<void(const QString &text, int colorRole)> toast{};
    std::function<QString(const QString &key)> translate{};
    std::function<AppDateFormat()> dateFormat{};
    std::function<bool()> rightToLeft{};
    std::function<QString()> backendAddress{};
    std::function<bool(const QUrl &)> openUrl{};
    // Hands a printed letter to the system's print dialog under its job name: the PDF as built
    // (what a "save" keeps) and the pages drawn again on the printer the user chooses (throws
    // std::runtime_error when they cannot be). False when the dialog could not be shown.
    using PrintPages = std::function<void(QPagedPaintDevice &printer)>;
    std::function<bool(const QString &jobName, const QByteArray &pdf, const PrintPages &pages)>
        printPdf{};
};

} // namespace vesk
