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
    // The task is made apart from its co_await: a lambda with captures made inside the
    // co_await's own expression is destroyed twice by this compiler.
    auto writing = runOffThread([path, pdf] {
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
    });
    const bool saved = co_await std::move(writing);
    if (!saved && failed)
        failed();
}

// The dialog points at the printer: one object holds both, the dialog made after the printer
// (which already carries the job's name, the dialog's default file name) and gone before it.
struct PrintJob : QObject
{
    explicit PrintJob(const QString &name) : printer(makePrinter(name)), dialog(printer.get()) {}

    static std::unique_ptr<QPrinter> makePrinter(const QString &name)
    {
        auto made = std::make_unique<QPrinter>(QPrinter::HighResolution);
        made->setDocName(name);
        made->setCreator(QStringLiteral("Vesk"));
        return made;
    }

    std::unique_ptr<QPrinter> printer;
    QPrintDialog dialog;
};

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
    // Goes when the dialog is done.
    auto *job = new PrintJob(jobName);
    QPrinter *printer = job->printer.get();
    QPrintDialog *dialog = &job->dialog;
    dialog->setWindowTitle(jobName);
    QObject::connect(dialog, &QDialog::finished, job, &QObject::deleteLater);
    QObject::connect(dialog, &QDialog::accepted, job, [printer, pdf, pages, failed] {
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
