#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vesk {

// What the keyboard shortcuts dialog shows: the category chosen (all at first), its rows of the
// catalogue in order, and whether the list hides rows above or below its visible part.
class AppShortcutsDialogModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY categoryChanged)
    Q_PROPERTY(QStringList categories READ categories CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY categoryChanged)
    Q_PROPERTY(bool moreAbove READ moreAbove NOTIFY scrollHintsChanged)
    Q_PROPERTY(bool moreBelow READ moreBelow NOTIFY scrollHintsChanged)

public:
    explicit AppShortcutsDialogModel(QObject *parent = nullptr);

    QString category() const { return category_; }
    // An unknown name changes nothing.
    void setCategory(const QString &category);
    // The filter's options in order: all, navigation, tools, ai, projects.
    static QStringList categories();
    // The heading of a category option.
    Q_INVOKABLE static QString categoryLabelKey(const QString &category);
    // {id, labelKey, caption} of each row of the category.
    QVariantList rows() const;
    bool moreAbove() const { return moreAbove_; }
    bool moreBelow() const { return moreBelow_; }

    // From the list's scroll offset and its largest offset: more above past 2 px, more below
    // while more than 2 px remain. Signals only when a flag changed.
    Q_INVOKABLE void updateScrollHints(qreal offset, qreal maxExtent);

Q_SIGNALS:
    void categoryChanged();
    void scrollHintsChanged();

private:
    QString category_ = QStringLiteral("all");
    bool moreAbove_ = false;
    bool moreBelow_ = false;
};

} // namespace vesk
