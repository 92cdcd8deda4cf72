#pragma once

#include "ai_attachment_platform.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <optional>

namespace vesk {

// The open-file dialog of a view: asking emits `requested` with the extensions to offer (none:
// any file); the view shows its dialog and hands the chosen addresses to `answer` (none when
// the user cancelled). A second request while one is open ends the first with nothing.
class AiFileDialogRequest : public QObject, public AiFileDialog
{
    Q_OBJECT

public:
    using QObject::QObject;

    QCoro::Task<QList<AiPickedFile>> openFiles(QStringList extensions) override;
    Q_INVOKABLE void answer(const QList<QUrl> &addresses);
    bool isOpen() const { return open_; }

Q_SIGNALS:
    void requested(const QStringList &extensions);
    void answered(const QList<QUrl> &addresses);

private:
    bool open_ = false;
    std::optional<QList<QUrl>> answer_;
};

} // namespace vesk
