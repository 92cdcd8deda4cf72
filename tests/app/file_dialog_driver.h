#pragma once

// Qt Quick's drawn open and save dialog (the one the client shows where the system has none)
// as a user works it in the running client's window: its folder and entries read from the
// window, folders opened with a double click, a file chosen with a click, a name typed, the
// dialog's own button pressed.

#include "app/running_client.h"
#include "support/quick_items.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QQuickItem>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <functional>

namespace vesk::test {

// Items of that name under `root` that are visible all the way up, first found first.
inline void collectShown(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    if (!item || !item->isVisible())
        return;
    if (item->objectName() == name && fullyShown(item))
        out.append(item);
    for (QQuickItem *child : item->childItems())
        collectShown(child, name, out);
}

inline QQuickItem *shownNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    collectShown(root, name, found);
    return found.isEmpty() ? nullptr : found.first();
}

// The opened pop-up (a dialog of the kit) of that name: pop-ups are not items, their frames in
// the overlay are.
inline QObject *openedPopup(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->inherits("QQuickPopupItem") && item->parent() &&
        item->parent()->objectName() == name && item->parent()->property("opened").toBool())
        return item->parent();
    for (QQuickItem *child : item->childItems())
        if (QObject *found = openedPopup(child, name))
            return found;
    return nullptr;
}

class FileDialogDriver
{
public:
    explicit FileDialogDriver(RunningClient &client) : client_(client) {}

    // The dialog's list of entries, once it is on screen.
    QQuickItem *waitShown(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        waitUntil([&] { return list() != nullptr; }, limit);
        return list();
    }

    bool isShown() const { return list() != nullptr; }

    // The list of the dialog on screen (dialogs closed before stay in the window, hidden).
    QQuickItem *list() const
    {
        return shownNamed(client_.scene(), QStringLiteral("fileDialogListView"));
    }

    // The drawn dialog itself (the pop-up that holds the list).
    QObject *dialog() const
    {
        QObject *object = list();
        while (object && !object->inherits("QQuickFileDialogImpl"))
            object = object->parent();
        return object;
    }

    // The pop-up's item: the dialog's frame in the window.
    QQuickItem *frame() const
    {
        QQuickItem *item = list();
        while (item && !item->inherits("QQuickPopupItem"))
            item = item->parentItem();
        return item;
    }

    QString folder() const
    {
        QObject *shown = dialog();
        return shown ? shown->property("currentFolder").toUrl().toLocalFile() : QString();
    }

    QString title() const
    {
        QObject *shown = dialog();
        return shown ? shown->property("title").toString() : QString();
    }

    // The names the list shows, in its order.
    QStringList entries() const
    {
        QStringList names;
        for (QQuickItem *delegate : delegates())
            names.append(delegate->property("file").toUrl().fileName());
        return names;
    }

    // A double click on a folder's entry opens it; on a file's entry it chooses the file.
    void openEntry(const QString &name)
    {
        QQuickItem *entry = waitForEntry(name);
        ASSERT_NE(entry, nullptr) << qPrintable(name) << " in " << qPrintable(folder());
        const QString before = folder();
        QTest::mouseDClick(client_.window.get(), Qt::LeftButton, {}, centreOf(entry));
        ASSERT_TRUE(waitUntil([&] { return folder() != before || !isShown(); }))
            << qPrintable(name);
    }

    void selectEntry(const QString &name)
    {
        QQuickItem *entry = waitForEntry(name);
        ASSERT_NE(entry, nullptr) << qPrintable(name) << " in " << qPrintable(folder());
        client_.click(entry);
        ASSERT_TRUE(waitUntil([&] {
            return dialog()->property("selectedFile").toUrl().fileName() == name;
        })) << qPrintable(name);
    }

    // The button that takes the dialog's answer: the one of its button box that is not the
    // cancel button; an open dialog's carries Qt's "Open" in the app's language.
    QQuickItem *acceptButton(bool saving = false) const
    {
        if (!saving)
            return buttonWithText(QCoreApplication::translate("QPlatformTheme", "Open"));
        QList<QQuickItem *> boxes;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!item || !item->isVisible())
                return;
            if (item->inherits("QQuickDialogButtonBox"))
                boxes.append(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(frame());
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        for (QQuickItem *box : boxes) {
            QList<QQuickItem *> buttons;
            std::function<void(QQuickItem *)> inBox = [&](QQuickItem *item) {
                if (!item || !item->isVisible())
                    return;
                if (item->inherits("QQuickAbstractButton") &&
                    item->property("text").toString() != cancel)
                    buttons.append(item);
                for (QQuickItem *child : item->childItems())
                    inBox(child);
            };
            inBox(box);
            if (!buttons.isEmpty())
                return buttons.first();
        }
        return nullptr;
    }

    // The texts of the dialog's buttons, for messages.
    QStringList buttonTexts() const
    {
        QStringList texts;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!item || !item->isVisible())
                return;
            if (item->inherits("QQuickAbstractButton"))
                texts.append(item->property("text").toString());
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(frame());
        return texts;
    }

    QQuickItem *cancelButton() const
    {
        return buttonWithText(QCoreApplication::translate("QPlatformTheme", "Cancel"));
    }

    void accept(bool saving = false)
    {
        QQuickItem *button = acceptButton(saving);
        ASSERT_NE(button, nullptr);
        client_.click(button);
        ASSERT_TRUE(waitUntil([&] { return !isShown(); }));
    }

    // From the home folder: opens each folder of the relative path, chooses its file and
    // presses the dialog's open button.
    void pick(const QString &relativePath)
    {
        ASSERT_NE(waitShown(), nullptr);
        ASSERT_EQ(folder(), QDir::homePath());
        const QStringList parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i + 1 < parts.size(); ++i)
            ASSERT_NO_FATAL_FAILURE(openEntry(parts.at(i)));
        ASSERT_NO_FATAL_FAILURE(selectEntry(parts.last()));
        ASSERT_NO_FATAL_FAILURE(accept());
    }

private:
    static QPoint centreOf(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    static void collect(QQuickItem *item, QList<QQuickItem *> &out)
    {
        if (!item || !item->isVisible())
            return;
        if (item->objectName().startsWith(QLatin1String("fileDialogDelegate")))
            out.append(item);
        for (QQuickItem *child : item->childItems())
            collect(child, out);
    }

    QList<QQuickItem *> delegates() const
    {
        QList<QQuickItem *> found;
        collect(list(), found);
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }

    QQuickItem *waitForEntry(const QString &name) const
    {
        QQuickItem *found = nullptr;
        waitUntil([&] {
            for (QQuickItem *delegate : delegates())
                if (delegate->property("file").toUrl().fileName() == name && fullyShown(delegate))
                    return (found = delegate) != nullptr;
            return false;
        });
        return found;
    }

    static QQuickItem *withText(QQuickItem *item, const QString &text)
    {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == text)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = withText(child, text))
                return found;
        return nullptr;
    }

    QQuickItem *buttonWithText(const QString &text) const { return withText(frame(), text); }

    RunningClient &client_;
};

// Scrolls the flickables around the item so that the whole item is on screen, as a user
// scrolls to a control before clicking it.
inline void bringIntoView(QQuickItem *item)
{
    for (QQuickItem *outer = item ? item->parentItem() : nullptr; outer;
         outer = outer->parentItem()) {
        if (!outer->inherits("QQuickFlickable"))
            continue;
        auto *content = outer->property("contentItem").value<QQuickItem *>();
        if (!content)
            continue;
        const QRectF box =
            item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const qreal top = outer->property("contentY").toReal();
        const qreal height = outer->height();
        const qreal most = qMax(0.0, outer->property("contentHeight").toReal() - height);
        if (box.top() < top || box.bottom() > top + height)
            outer->setProperty("contentY", qBound(0.0, box.bottom() - height + 8, most));
    }
}

// Whether a visible item under `root` shows a text that contains `part`.
inline bool showsText(QQuickItem *root, const QString &part)
{
    if (!root || !root->isVisible())
        return false;
    const QVariant text = root->property("text");
    if (text.isValid() && text.toString().contains(part))
        return true;
    const QVariant label = root->property("label");
    if (label.typeId() == QMetaType::QString && label.toString().contains(part))
        return true;
    for (QQuickItem *child : root->childItems())
        if (showsText(child, part))
            return true;
    return false;
}

} // namespace vesk::test
