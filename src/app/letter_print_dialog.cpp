#include "app/letter_print_dialog.h"

#include "core/storage/off_thread.h"
#include "mail/screens/letter_printer.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include <memory>
#include <stdexcept>

namespace vesk::app {

namespace {

// The built document to the file the dialog named, then `failed` when it did not get there.
QCoro::Task<> saveDocument(QString path, QByteArray pdf, std::function<void()> failed)
{
    const bool saved = co_await runOffThread([path, pdf] {
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
    });
    if (!saved && failed)
        failed();
}

void detach(QCoro::Task<> task)
{
    [](QCoro::Task<> running) -> QCoro::Task<> { co_await std::move(running); }(std::move(task));
}

} // namespace

bool showLetterPrintDialog(const QString &jobName, const QByteArray &pdf,
                           const MailScreenServices::PrintPages &pages,
                           std::function<void()> failed)
{
    // A dialog of widgets needs the widgets' application; the program has it, a test's plain
    // GUI application does not.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || pdf.isEmpty() || !pages)
        return false;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    printer->setCreator(QStringLiteral("Vesk"));
    auto *dialog = new QPrintDialog(printer.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(jobName);
    // The printer lives as long as the dialog that points at it: the connection holds it.
    QObject::connect(dialog, &QDialog::accepted, dialog, [printer, pdf, pages, failed] {
        if (printer->outputFormat() == QPrinter::PdfFormat &&
            !printer->outputFileName().isEmpty()) {
            detach(saveDocument(printer->outputFileName(), pdf, failed));
            return;
        }
        try {
            // The pages are laid out in points; the printer's own resolution is kept for
            // nothing else.
            printer->setResolution(LetterPrinter::kPrintResolution);
            pages(*printer);
        } catch (const std::exception &) {
            if (failed)
                failed();
        }
    });
    dialog->open();
    return true;
}

} // namespace vesk::app
