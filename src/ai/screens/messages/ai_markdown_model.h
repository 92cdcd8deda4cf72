#pragma once

#include "ai/data/ai_markdown.h"
#include "core/locale/text_direction.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QTimer>

namespace vesk {

// The rows of a rendered answer: each fenced code block is a row, and the text between two
// fences is one row, so that it is one selectable text. While an answer streams only its last
// row changes: setting a longer text re-lays out the answer but tells the view about the rows
// that differ, and texts that arrive faster than a frame are taken together.
class AiMarkdownModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The shortest time between two layouts of a changing text; 0 lays out every change.
    Q_PROPERTY(int throttleMs READ throttleMs WRITE setThrottleMs NOTIFY throttleMsChanged)
    Q_PROPERTY(int count READ count NOTIFY laidOut)
    // What the answer's bubble needs of the whole text, decided with each layout so that the
    // bubble never takes the text through JavaScript again: its direction, whether it holds
    // anything but white space, and whether it has a fence ("```").
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY shapeChanged)
    Q_PROPERTY(bool blank READ blank NOTIFY shapeChanged)
    Q_PROPERTY(bool hasFence READ hasFence NOTIFY shapeChanged)

public:
    enum Role
    {
        // True for a fenced code block.
        IsCodeRole = Qt::UserRole + 1,
        // A code block's language word (may be empty) and code.
        LanguageRole,
        CodeRole,
        // A text row's pieces (QList<AiMarkdownPiece>), for AiMarkdownTextWriter.
        PiecesRole,
    };
    Q_ENUM(Role)

    // One row: a code piece alone, or the text pieces between two fences.
    struct Row
    {
        bool isCode = false;
        QList<AiMarkdownPiece> pieces{};

        friend bool operator==(const Row &, const Row &) = default;
    };
    static QList<Row> rowsOf(const QString &text);

    explicit AiMarkdownModel(QObject *parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString &text);
    int throttleMs() const { return throttleMs_; }
    void setThrottleMs(int ms);

    // Lays out a pending text at once.
    Q_INVOKABLE void flush();

    const QList<Row> &rows() const { return rows_; }
    int count() const { return int(rows_.size()); }
    bool rightToLeft() const { return rightToLeft_; }
    bool blank() const { return blank_; }
    bool hasFence() const { return hasFence_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void textChanged();
    void throttleMsChanged();
    // After the rows took a new text.
    void laidOut();
    void shapeChanged();

private:
    void apply();

    QString text_;
    QString applied_;
    // The applied text up to the end of its last closed fence, and the rows it made: a
    // streamed answer only grows, so these are kept and only the text after them is read again.
    qsizetype stableEnd_ = 0;
    qsizetype stableRows_ = 0;
    // The fence marks ("```") counted after marksFrom_ (up to two), and where to look on.
    qsizetype marksFrom_ = -1;
    int marks_ = 0;
    qsizetype marksResume_ = 0;
    TextDirectionTally direction_;
    QList<Row> rows_;
    bool rightToLeft_ = false;
    bool blank_ = true;
    bool hasFence_ = false;
    int throttleMs_ = 16;
    QElapsedTimer sinceApply_;
    QTimer pending_;
};

} // namespace vesk

Q_DECLARE_METATYPE(QList<vesk::AiMarkdownPiece>)
