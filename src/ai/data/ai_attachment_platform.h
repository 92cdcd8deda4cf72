#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QClipboard;

namespace vesk {

// A file as the open-file dialog gives it: its name and address (a file address for a local
// file), with its bytes when the dialog already holds them.
struct AiPickedFile
{
    QString name{};
    QUrl address{};
    std::optional<QByteArray> bytes{};
};

// A file as the drop facility gives it: its path, with its bytes and length when the facility
// already holds them (otherwise they are read from the path).
struct AiDroppedFile
{
    QString path{};
    std::optional<QByteArray> bytes{};
    std::optional<qint64> length{};
};

// The view an attachment operation runs for: whether it is still shown, and its error notice.
class AiAttachmentContext
{
public:
    virtual ~AiAttachmentContext() = default;
    virtual bool isShown() const = 0;
    // Shows the translation of `key` as an error notice.
    virtual void showErrorNotice(const QString &key) = 0;
};

// The platform's open-file dialog: several files at once, of any type or of the given
// extensions; the empty list when the user cancels. May throw.
class AiFileDialog
{
public:
    virtual ~AiFileDialog() = default;
    virtual QCoro::Task<QList<AiPickedFile>> openFiles(QStringList extensions) = 0;
};

// What the attachment service reads from the clipboard. Each read may throw.
class AiClipboardSource
{
public:
    virtual ~AiClipboardSource() = default;
    // Paths of the files copied as files; empty when none.
    virtual QStringList filePaths() = 0;
    // The copied picture as PNG bytes; empty when none.
    virtual QByteArray pngImage() = 0;
    virtual QString plainText() = 0;
};

// The system clipboard.
class SystemClipboardSource : public AiClipboardSource
{
public:
    explicit SystemClipboardSource(QClipboard *clipboard);
    QStringList filePaths() override;
    QByteArray pngImage() override;
    QString plainText() override;

private:
    QClipboard *clipboard_;
};

} // namespace vesk
