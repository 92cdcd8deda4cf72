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

namespace vesk::test {

class FileDialogDriver
{
public:
    explicit FileDialogDriver(RunningClient &client) : client_(client) {}

    // The dialog's list of entries, once it is on screen.
    QQuickItem *waitShown(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        return client_.waitShown(QStringLiteral("fileDialogListView"), limit);
    }

    bool isShown() const
    {
        return fullyShown(visibleNamed(client_.scene(), QStringLiteral("fileDialogListView")));
    }

    // The drawn dialog itself (the pop-up that holds the list).
    QObject *dialog() const
    {
        QObject *object = findNamed(client_.scene(), QStringLiteral("fileDialogListView"));
        while (object && !object->inherits("QQuickFileDialogImpl"))
            object = object->parent();
        return object;
    }

    // The pop-up's item: the dialog's frame in the window.
    QQuickItem *frame() const
    {
        QQuickItem *item =
            qobject_cast<QQuickItem *>(findNamed(client_.scene(), "fileDialogListView"));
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

    // The button that takes the dialog's answer: Qt's text for it in the app's language.
    QQuickItem *acceptButton(bool saving = false) const
    {
        return buttonWithText(
            QCoreApplication::translate("QPlatformTheme", saving ? "Save" : "Open"));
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
        collect(qobject_cast<QQuickItem *>(findNamed(client_.scene(), "fileDialogListView")),
                found);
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
