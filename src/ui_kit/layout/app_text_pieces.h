#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

namespace vesk {

// A long text as the list of its pieces (textPieces()), for a view that lays out only the
// pieces on screen; and the whole text copied at once.
class AppTextPieces : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY textChanged)

public:
    enum Role
    {
        PieceRole = Qt::UserRole + 1,
    };

    using QAbstractListModel::QAbstractListModel;

    QString text() const { return text_; }
    void setText(const QString &text);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Puts the whole text on the clipboard; false when the clipboard did not take it.
    Q_INVOKABLE bool copyAll() const;

Q_SIGNALS:
    void textChanged();

private:
    QString text_;
    QStringList pieces_;
};

} // namespace vesk
