#pragma once

#include "ai/data/ai_markdown.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QStringList>
#include <QVariant>

class QTextBlockFormat;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace vesk {

// Writes the text pieces of one row of a rendered answer into a TextEdit's document, one
// block per piece: each block in its own direction and alignment, list items indented by
// level, headings, quotes and marks in their styles, the separators that keep the breaks of a
// copied selection drawn invisibly. A changed row is rewritten from its first changed piece,
// so a streaming answer only touches its last block. The pills behind inline code, the quote
// boxes and the rules are drawn by the view from `decorations`.
class AiMarkdownTextWriter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY styleChanged)
    Q_PROPERTY(QVariant pieces READ pieces WRITE setPieces NOTIFY written)
    Q_PROPERTY(QString fontFamily MEMBER fontFamily_ WRITE setFontFamily NOTIFY styleChanged)
    Q_PROPERTY(double fontSize MEMBER fontSize_ WRITE setFontSize NOTIFY styleChanged)
    Q_PROPERTY(double lineHeight MEMBER lineHeight_ WRITE setLineHeight NOTIFY styleChanged)
    Q_PROPERTY(QColor textColor MEMBER textColor_ WRITE setTextColor NOTIFY styleChanged)
    Q_PROPERTY(
        QColor secondaryColor MEMBER secondaryColor_ WRITE setSecondaryColor NOTIFY styleChanged)
    Q_PROPERTY(QColor accentColor MEMBER accentColor_ WRITE setAccentColor NOTIFY styleChanged)
    Q_PROPERTY(QColor primaryColor MEMBER primaryColor_ WRITE setPrimaryColor NOTIFY styleChanged)
    // Counts the writes, for bindings that measure the laid-out text.
    Q_PROPERTY(int revision READ revision NOTIFY written)
    // computeDecorations() as of the last measureDecorations().
    Q_PROPERTY(QVariantList decorations READ decorations NOTIFY decorationsChanged)

public:
    static const QStringList &codeFontFamilies();

    using QObject::QObject;

    QQuickTextDocument *document() const { return document_; }
    void setDocument(QQuickTextDocument *document);
    QVariant pieces() const { return QVariant::fromValue(pieces_); }
    void setPieces(const QVariant &pieces);
    void setPieceList(const QList<AiMarkdownPiece> &pieces);
    void setFontFamily(const QString &family);
    void setFontSize(double size);
    void setLineHeight(double lineHeight);
    void setTextColor(const QColor &color);
    void setSecondaryColor(const QColor &color);
    void setAccentColor(const QColor &color);
    void setPrimaryColor(const QColor &color);
    int revision() const { return revision_; }

    // Where the view draws behind the text, in the document's coordinates for a document laid
    // out at its current width: {kind: "code" | "quote" | "rule", x, y, width, height,
    // rightToLeft}. Code pills are 6 + the code size high around the baseline and 4.5 wider
    // than their run on each side, one per line the run covers.
    QVariantList computeDecorations() const;
    QVariantList decorations() const { return decorations_; }
    // Measures again once the edit has laid out the text; tells the view only of a change, so
    // that the pills and boxes are not made again for every streamed word.
    Q_INVOKABLE void measureDecorations();

    // The document of a TextEdit that is not shown (tests and the benchmark).
    void writeInto(QTextDocument *document);

Q_SIGNALS:
    void written();
    void styleChanged();
    void decorationsChanged();

private:
    void write(bool restyle);
    void writePiece(QTextCursor &cursor, qsizetype index, bool intoEmptyBlock) const;
    QTextBlockFormat blockFormatOf(qsizetype index) const;
    QTextCharFormat baseFormatOf(qsizetype index) const;

    QPointer<QQuickTextDocument> document_;
    QTextDocument *target_ = nullptr;
    QList<AiMarkdownPiece> pieces_;
    QList<AiMarkdownPiece> written_;
    QString fontFamily_;
    double fontSize_ = 14;
    double lineHeight_ = 1.7;
    QColor textColor_{Qt::black};
    QColor secondaryColor_{Qt::darkGray};
    QColor accentColor_{Qt::darkCyan};
    QColor primaryColor_{Qt::darkMagenta};
    int revision_ = 0;
    QVariantList decorations_;
};

} // namespace vesk
