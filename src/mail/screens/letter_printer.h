#pragma once

#include "mail/data/letter_record.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace vesk {

struct HtmlNode;

// What a letter prints with: the letter, its date already formatted, the translated labels
// (keys: title, number, date, sender, recipients, cc, attachments, paraf, member, status, note,
// done, pending, correspondence; a missing one prints as ""), the other letters of its thread
// and the direction of the document.
struct LetterPrintInput
{
    LetterRecord letter{};
    QString dateText{};
    QHash<QString, QString> labels{};
    QList<LetterRecord> correspondence{};
    bool rightToLeft = true;
    // Whether the print family has an italic face (the printer sets it from the faces it
    // loaded); without one, italic text prints upright.
    bool italicFace = false;
};

// Lays a letter out as an A4 PDF: a header with the title, number and date on every page, the
// page number and count in the footer, and the subject, sender, recipients, body, attachment
// names, earlier correspondence and the paraf table flowing over the pages. Every text from the
// letter goes in as text: nothing of it is read as markup.
class LetterPrinter
{
public:
    // The label keys in their order, each with the translation key of its text.
    static const QList<QPair<QString, QString>> &labelTranslationKeys();
    // "<number>.pdf", or "<id>.pdf" for a letter without a number, with only letters, digits,
    // "_" and "-" kept from either (no path separator, dot or direction control).
    static QString jobName(const LetterRecord &letter);
    // The printed document; throws std::runtime_error when the fonts cannot be loaded.
    // fontsFolder: where the print fonts (or the bundled stand-ins) are; empty for the
    // program's own "data/fonts".
    static QByteArray buildPdf(const LetterPrintInput &input, const QString &fontsFolder = {});
    // The same pages drawn on a device set to kPrintResolution dots an inch (a printer chosen
    // in the print dialog); throws std::runtime_error on failure, a device at another
    // resolution included. The fonts are registered at the first print of a folder and reused
    // after.
    static void paint(const LetterPrintInput &input, QPagedPaintDevice &device,
                      const QString &fontsFolder = {});
    // Points: one dot a point.
    static constexpr int kPrintResolution = 72;
    // A correspondence body as plain text chunks of at most 700 characters.
    static QStringList paragraphsFromHtmlText(const QString &html);
    // The flowing content as the document's HTML (the header and footer are drawn per page).
    static QString contentHtml(const LetterPrintInput &input);
};

} // namespace vesk
