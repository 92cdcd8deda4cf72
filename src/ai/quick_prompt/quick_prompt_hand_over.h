#pragma once

#include <QCoro/QCoroTask>

#include "ai/data/ai_prompt_attachment.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

class AppLogger;

// How a submitted prompt's attachments travel from the worker to the main instance. A
// command is one line of at most 64 KiB, too little for a picture or a long pasted text, so
// contents held in memory go through files in a private folder of the user's ".vesk" instead:
// the worker writes them there and sends their paths; the main instance takes them back into
// memory and deletes the files. Files the user picked or dropped travel by their path; only
// a submit that presented the user's secret (the user's own worker) gets here, so the main
// instance counts those paths as staged by this user.
namespace QuickPromptHandOver {

// "<home>/.vesk/quick_prompt".
QString folder();

// The worker's side: every attachment whose content is in memory (bytes, a "data:" address)
// is written to a file of `into` and carried by its path. When one cannot be written the
// files already written are removed and none is sent (logged), so that nothing the user
// attached is silently left out.
std::optional<QList<AiPromptAttachment>> send(const QList<AiPromptAttachment> &attachments,
                                              const QString &into, AppLogger &logger);

// The main instance's side: files of `from` are read back into memory (pictures as their
// "data:" address) and deleted; other local paths are remembered as staged files; web
// addresses pass unchanged. An attachment whose hand-over file cannot be read is left out. The
// files are read on the file pool.
QCoro::Task<QList<AiPromptAttachment>> receive(QList<AiPromptAttachment> attachments, QString from);

// Deletes the hand-over files that `sent` names (after a submit that was not taken).
void discard(const QList<AiPromptAttachment> &sent, const QString &folder);

} // namespace QuickPromptHandOver

} // namespace vesk
