// The letter's print dialog as the program shows it: it opens without waiting, names the job,
// and a "print to file" writes the document exactly as it was built, off the GUI thread; a
// cancel writes nothing.

#include "app/letter_print_dialog.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

using namespace std::chrono_literals;
using vesk::test::waitUntil;

QPrintDialog *shownDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QPrintDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

TEST(LetterPrintDialog, PrintToFileWritesTheBuiltDocumentAndCancelWritesNothing)
{
    QTemporaryDir folder;
    const QByteArray pdf("%PDF-1.4\n% the built letter\n");
    int failures = 0;
    int drawn = 0;
    const auto pages = [&](QPagedPaintDevice &) { ++drawn; };

    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "printed to a file" : "cancelled");
        const QString path =
            folder.filePath(accept ? QStringLiteral("saved.pdf") : QStringLiteral("cancelled.pdf"));
        ASSERT_TRUE(vesk::app::showLetterPrintDialog(QStringLiteral("N-12.pdf"), pdf, pages,
                                                     [&] { ++failures; }));
        QPrintDialog *dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = shownDialog()) != nullptr; }));
        EXPECT_EQ(dialog->printer()->docName(), QStringLiteral("N-12.pdf"));
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(path);
        if (accept)
            dialog->done(QDialog::Accepted);
        else
            dialog->reject();
        EXPECT_TRUE(waitUntil([&] { return shownDialog() == nullptr; }));
        if (accept) {
            ASSERT_TRUE(waitUntil([&] { return QFile::exists(path); }));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), pdf);
        } else {
            vesk::test::spin(100ms);
            EXPECT_FALSE(QFile::exists(path));
        }
    }
    EXPECT_EQ(failures, 0);
    // A file gets the built bytes; nothing is drawn again for it.
    EXPECT_EQ(drawn, 0);
}

} // namespace
