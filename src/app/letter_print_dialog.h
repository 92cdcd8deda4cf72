#pragma once

#include "mail/screens/mail_screen_services.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace vesk::app {

// The system's print dialog for a letter, named by its job: the chosen printer gets the pages
// drawn anew; "print to file" gets the document exactly as it was built, written off the GUI
// thread. It does not wait for the user: false only when no dialog can be shown (a process
// without widgets). A failure after the user's choice is reported through `failed`.
bool showLetterPrintDialog(const QString &jobName, const QByteArray &pdf,
                           const MailScreenServices::PrintPages &pages,
                           std::function<void()> failed);

} // namespace vesk::app
