// Files attached through the client's real open dialog (Qt Quick's drawn one, as on a system
// without its own), as a user does it, in the real client against the stand-in backend: in the
// AI composer, a chat room's composer, the letter composer and the create-task dialog, wide and
// narrow, in Persian and in English. Each walk checks that the dialog starts in the home
// folder and filters what it lists, that the attachment shows where it was attached and, where
// it is sent, that the stand-in received it. A first test opens every kind of dialog the
// client uses once and checks that nothing is missing behind it. Screenshots go to
// <build>/screenshots/file_pickers.

#include "app/file_dialog_driver.h"
#include "app/running_client.h"
#include "devserver/chat_store.h"
#include "devserver/dev_server.h"
#include "devserver/letter_store.h"
#include "devserver/task_store.h"
#include "devserver/workspace_store.h"
#include "support/qt_messages.h"
#include "support/quick_items.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <mutex>

using namespace std::chrono_literals;

namespace {

using vesk::test::bringIntoView;
using vesk::test::FileDialogDriver;
using vesk::test::fullyShown;
using vesk::test::openedPopup;
using vesk::test::QtMessages;
using vesk::test::RunningClient;
using vesk::test::showsText;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

// The warnings that say a dialog or a QML module is missing or broken.
QStringList dialogFaults(const QStringList &warnings)
{
    // Matching is by case-sensitive substring, and a line that holds several of the marks is added
    // once. Callers compare the result with an empty QStringList, so a failing check prints the
    // lines themselves.
    QStringList faults;
    for (const QString &line : warnings)
        if (line.contains(QLatin1String("FileDialog")) || line.contains("Failed to load") ||
            line.contains("is not installed") || line.contains("TypeError") ||
            line.contains("ReferenceError") || line.contains("Cannot instantiate"))
            faults.append(line);
    return faults;
}

// The home folder's files for the walks: a picture and a text file in a folder, a document
// at the top.
void makeFiles()
{
    // The walks compare the dialog's start folder with QDir::homePath(), the same place these
    // files go, so a path such as "walk/notes.txt" leads from that start folder to its file.
    QDir home = QDir::home();
    ASSERT_TRUE(home.mkpath(QStringLiteral("walk")));
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(QColor(0x3A, 0x7B, 0xD5));
    // QImage::save() takes the format from the suffix, so this writes a real PNG that the image
    // filter can list.
    ASSERT_TRUE(picture.save(home.filePath(QStringLiteral("walk/photo.png"))));
    QFile text(home.filePath(QStringLiteral("walk/notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("notes for the walk\n");
    text.close();
    QFile document(home.filePath(QStringLiteral("brief.pdf")));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write("%PDF-1.4\n");
}

// Takes any range whose elements bind to QJsonObject and searches their JSON text, so a name
// counts wherever it stands in a record, however deeply nested. An empty range becomes an empty
// array and gives false. A name with a quote or a backslash would not match, because JSON escapes
// those.
template <typename Records> bool holdsName(const Records &records, const QString &name)
{
    QJsonArray all;
    for (const QJsonObject &record : records)
        all.append(record);
    return QString::fromUtf8(QJsonDocument(all).toJson()).contains(name);
}

// Shared ground of the tests: the files are laid out before each test body, then signIn() brings a
// client to a known state and expectDialogLaidOut() checks whichever dialog is on screen. The
// helpers that assert return void, as gtest's fatal assertions require, so callers wrap them in
// ASSERT_NO_FATAL_FAILURE to stop as well.
class FilePickerTest : public vesk::test::ClientTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, so makeFiles() reads the home folder as it stands
        // afterwards.
        ClientTest::SetUp();
        // A fatal failure inside makeFiles() ends just that function; the wrapper passes it on,
        // and gtest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(makeFiles());
    }

    // Signed in, on the AI page, with the shell loaded and the welcome toast gone.
    void signIn(RunningClient &client, QSize size = QSize())
    {
        client.signInAsDemo();
        QObject *shell = client.shell();
        // Both conditions have to hold in the same pass: the shell done loading and the composer's
        // button on screen. The short inner limit of 100 ms keeps one pass from blocking long, so
        // the loading flag is read again soon.
        ASSERT_TRUE(waitUntil([&] {
            return !shell->property("isLoading").toBool() &&
                   client.waitShown(QStringLiteral("promptAddButton"), 100ms) != nullptr;
        }));
        // Keyboard focus goes to the active window, so the window is activated before anything is
        // clicked or typed.
        client.window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
        client.dismissToast();
        // The start restores the window's own size; the walk's size comes after it.
        if (size.isValid()) {
            // A default QSize is invalid (-1 by -1), so a caller that passes no size keeps the
            // window as the client opened it.
            ASSERT_NO_FATAL_FAILURE(client.resizeTo(size));
            vesk::test::spin(500ms);
        }
    }

    // The dialog fits the window and is titled in the app's language.
    static void expectDialogLaidOut(RunningClient &client, FileDialogDriver &dialog,
                                    bool saving = false)
    {
        QQuickItem *frame = dialog.frame();
        ASSERT_NE(frame, nullptr);
        // The frame is mapped to scene coordinates, whose origin is the window's top left corner,
        // so it can be compared with a rectangle that starts at 0,0. A dialog 600 wide in the 560
        // wide window fails; one exactly as large as the window passes, since shared edges count
        // as contained.
        const QRectF box = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        const QRectF window(QPointF(), client.window->size());
        EXPECT_TRUE(window.contains(box)) << "dialog " << box.width() << "x" << box.height();
        EXPECT_FALSE(dialog.title().isEmpty());
        // A title that still begins with the key's prefix means the text was not looked up, and
        // the key itself is being shown.
        EXPECT_FALSE(dialog.title().startsWith(QLatin1String("file_dialog.")));
        // On failure the message lists the button texts that were found, which tells a missing
        // button from one in another language.
        ASSERT_NE(dialog.acceptButton(saving), nullptr)
            << qPrintable(dialog.buttonTexts().join('|'));
        ASSERT_NE(dialog.cancelButton(), nullptr);
    }

    // Gives, for example, "1366x768". As a suffix of the screenshot names it keeps the wide run
    // from overwriting the narrow one.
    static QString sizeName(QSize size)
    {
        return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    }
};

// Every kind of dialog the client opens (several files, one image, a save), each once, made in
// the client's own engine as its pages make them.
TEST_F(FilePickerTest, EveryKindOfDialogOpensWithWhatSetupInstalls)
{
    // Created before the client, so it outlives it, and warnings from the client's start are
    // within its span too.
    QtMessages messages;
    RunningClient client(entry);
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/login")));
    client.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
    // The button checks below need a language other than English: in English the accept button
    // would rightly read "Open" and the comparison would fail.
    client.setLanguage(QStringLiteral("fa"));

    struct Kind
    {
        // The enum value as QML source text; it is pasted into the component below and also names
        // the screenshot.
        const char *mode;
        // Further property bindings as QML source, empty when the kind needs none. The image kind
        // is recognised below by the "png" in it.
        const char *extra;
        // Tells the driver how to find the accept button: by the text "Open", or for a save as the
        // first button that is not cancel.
        bool saving;
    };
    const Kind kinds[] = {
        {"FileDialog.OpenFiles", "", false},
        {"FileDialog.OpenFile",
         "extensions: [\"png\", \"jpg\"]; filterKey: \"file_dialog.filter_images\"", false},
        {"FileDialog.SaveFile", "titleKey: \"image_preview.save_dialog_title\"", true},
    };
    QQmlEngine *engine = client.window->engine();
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.mode);
        // Declared before the picker made from it, so at the end of each pass the picker is
        // destroyed first and the component after it.
        QQmlComponent made(engine);
        // Both placeholders are filled in one call, so the first kind reads "AppFileDialog {
        // fileMode: FileDialog.OpenFiles;  }". The URL names the source in error messages and is
        // the base for relative lookups.
        made.setData(QStringLiteral("import QtQuick\nimport QtQuick.Dialogs\nimport Vesk.UiKit\n"
                                    "AppFileDialog { fileMode: %1; %2 }\n")
                         .arg(QLatin1String(kind.mode), QLatin1String(kind.extra))
                         .toUtf8(),
                     QUrl(QStringLiteral("qrc:/vesk/tests/dialog.qml")));
        ASSERT_TRUE(made.isReady()) << qPrintable(made.errorString());
        // create() hands ownership to the caller, so the unique_ptr deletes the picker when the
        // pass ends.
        std::unique_ptr<QObject> picker(made.create());
        ASSERT_NE(picker, nullptr);
        // A visual parent puts the item into the client's window; it does not take ownership. The
        // cast relies on the root of AppFileDialog being a QQuickItem.
        qobject_cast<QQuickItem *>(picker.get())->setParentItem(client.scene());

        // A QML function's untyped parameter is passed as QVariant, and the empty one arrives as
        // undefined.
        QMetaObject::invokeMethod(picker.get(), "pick", Q_ARG(QVariant, QVariant()));
        FileDialogDriver dialog(client);
        ASSERT_NE(dialog.waitShown(), nullptr);
        EXPECT_EQ(dialog.folder(), QDir::homePath());
        ASSERT_NO_FATAL_FAILURE(expectDialogLaidOut(client, dialog, kind.saving));
        // Qt's own texts of the dialog are in the app's language too.
        EXPECT_NE(dialog.acceptButton(kind.saving)->property("text").toString(),
                  QLatin1String(kind.saving ? "Save" : "Open"));
        // An empty text would pass the inequality above, so emptiness is checked on its own.
        EXPECT_FALSE(dialog.acceptButton(kind.saving)->property("text").toString().isEmpty());
        // The search is for a substring, so an untranslated label such as "Filter:" anywhere in
        // the frame is caught.
        EXPECT_FALSE(showsText(dialog.frame(), QStringLiteral("Filter")));
        if (QLatin1String(kind.extra).contains(QLatin1String("png"))) {
            // An image picker lists folders and pictures only.
            ASSERT_NO_FATAL_FAILURE(dialog.openEntry(QStringLiteral("walk")));
            // openEntry() returns once the folder has changed, which can be before the list is
            // filled, hence the wait. The exact comparison then shows the filter at work:
            // notes.txt lies in the same folder and would be a second entry.
            ASSERT_TRUE(waitUntil([&] { return dialog.entries().contains("photo.png"); }));
            EXPECT_EQ(dialog.entries(), QStringList{QStringLiteral("photo.png")});
        } else {
            EXPECT_TRUE(waitUntil([&] { return dialog.entries().contains("brief.pdf"); }));
        }
        // The part after the dot names the picture: "FileDialog.OpenFiles" gives
        // "fa_dialog_OpenFiles".
        client.screenshot(QStringLiteral("fa_dialog_") +
                          QString::fromLatin1(kind.mode).section(QLatin1Char('.'), 1));
        client.click(dialog.cancelButton());
        // The driver finds a dialog by its visible list, so this one has to be gone before the
        // next pass, or waitShown() would return the old list.
        ASSERT_TRUE(waitUntil([&] { return !dialog.isShown(); }));
    }
    EXPECT_EQ(dialogFaults(messages.warnings()), QStringList());
}

// Each walk runs once per window size; GetParam() is that size.
class FilePickerWalk : public FilePickerTest, public ::testing::WithParamInterface<QSize>
{};

// The AI composer: a picture through the images entry (the dialog lists no text file), then,
// in English, a text file through the files entry.
TEST_P(FilePickerWalk, AiComposer)
{
    QtMessages messages;
    RunningClient client(entry, {}, GetParam());
    ASSERT_NO_FATAL_FAILURE(signIn(client, GetParam()));
    const QString size = sizeName(GetParam());
    // Can be made before any dialog exists and serves for all of them, because the driver looks
    // the dialog up anew on each call.
    FileDialogDriver dialog(client);

    client.clickNamed(QStringLiteral("promptAddButton"));
    client.clickNamed(QStringLiteral("attachImageEntry"));
    ASSERT_NE(dialog.waitShown(), nullptr);
    EXPECT_EQ(dialog.folder(), QDir::homePath());
    ASSERT_NO_FATAL_FAILURE(expectDialogLaidOut(client, dialog));
    ASSERT_NO_FATAL_FAILURE(dialog.openEntry(QStringLiteral("walk")));
    ASSERT_TRUE(waitUntil([&] { return dialog.entries().contains("photo.png"); }));
    // Meaningful because photo.png was waited for first: in a list still empty, notes.txt would be
    // absent whatever the filter did.
    EXPECT_FALSE(dialog.entries().contains(QStringLiteral("notes.txt")));
    client.screenshot(QStringLiteral("fa_ai_dialog_") + size);
    ASSERT_NO_FATAL_FAILURE(dialog.selectEntry(QStringLiteral("photo.png")));
    ASSERT_NO_FATAL_FAILURE(dialog.accept());
    QQuickItem *chips = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        chips = visibleNamed(client.scene(), QStringLiteral("promptChips"));
        // Matching "photo" alone also accepts a chip that shows the name without its extension.
        return chips && showsText(chips, QStringLiteral("photo"));
    }));
    vesk::test::spin(300ms);
    client.screenshot(QStringLiteral("fa_ai_attached_") + size);

    // The picture stays attached over the language change; the later check looks for notes.txt by
    // name, so the earlier chip cannot satisfy it.
    client.setLanguage(QStringLiteral("en"));
    client.clickNamed(QStringLiteral("promptAddButton"));
    client.clickNamed(QStringLiteral("attachFileEntry"));
    ASSERT_NE(dialog.waitShown(), nullptr);
    EXPECT_EQ(dialog.folder(), QDir::homePath());
    ASSERT_NO_FATAL_FAILURE(dialog.openEntry(QStringLiteral("walk")));
    ASSERT_TRUE(waitUntil([&] { return dialog.entries().contains("notes.txt"); }))
        << qPrintable(dialog.entries().join(QLatin1Char(' '))) << " in "
        << qPrintable(dialog.folder());
    client.screenshot(QStringLiteral("en_ai_dialog_") + size);
    ASSERT_NO_FATAL_FAILURE(dialog.selectEntry(QStringLiteral("notes.txt")));
    ASSERT_NO_FATAL_FAILURE(dialog.accept());
    // Found again: the language change may have laid the prompt out anew.
    ASSERT_TRUE(waitUntil([&] {
        chips = visibleNamed(client.scene(), QStringLiteral("promptChips"));
        return chips && showsText(chips, QStringLiteral("notes.txt"));
    }));
    vesk::test::spin(300ms);
    client.screenshot(QStringLiteral("en_ai_attached_") + size);
    EXPECT_EQ(dialogFaults(messages.warnings()), QStringList());
}

// A chat room's composer: a file picked and sent; the stand-in holds it in the room.
TEST_P(FilePickerWalk, ChatComposer)
{
    QtMessages messages;
    RunningClient client(entry, {}, GetParam());
    ASSERT_NO_FATAL_FAILURE(signIn(client, GetParam()));
    const QString size = sizeName(GetParam());
    FileDialogDriver dialog(client);
    const QString room = QString::fromLatin1(vesk::dev::ChatStore::kGroupRoomId);

    client.go(QStringLiteral("/chat"));
    QQuickItem *page = client.waitShown(QStringLiteral("chatPage"));
    ASSERT_NE(page, nullptr);
    auto *rows =
        qobject_cast<QAbstractItemModel *>(page->property("sidebarModel").value<QObject *>());
    ASSERT_NE(rows, nullptr);
    // roleNames() maps number to name, so key() looks it up in reverse; it gives 0 when no role
    // has that name.
    const int idRole = rows->roleNames().key("roomId");
    // The room has to be among the rows before tapRow is called with its id, and the rows may
    // arrive after the page is shown.
    ASSERT_TRUE(waitUntil([&] {
        for (int row = 0; row < rows->rowCount(); ++row)
            if (rows->data(rows->index(row, 0), idRole).toString() == room)
                return true;
        return false;
    }));
    // The room is opened by id through the model, so it does not matter whether its row is
    // scrolled into view. The wait for the composer shows that the call took effect.
    QMetaObject::invokeMethod(rows, "tapRow", Q_ARG(QString, room));
    ASSERT_NE(client.waitShown(QStringLiteral("chatPageComposer")), nullptr);
    vesk::test::spin(500ms);

    // The language argument just names the screenshots; switching the client's language is left to
    // the caller.
    const auto attach = [&](const QString &language, const QString &file) {
        client.clickNamed(QStringLiteral("composerAddButton"));
        client.clickNamed(QStringLiteral("attachFileEntry"));
        ASSERT_NE(dialog.waitShown(), nullptr);
        EXPECT_EQ(dialog.folder(), QDir::homePath());
        ASSERT_NO_FATAL_FAILURE(expectDialogLaidOut(client, dialog));
        ASSERT_NO_FATAL_FAILURE(dialog.openEntry(QStringLiteral("walk")));
        ASSERT_TRUE(waitUntil([&] { return dialog.entries().contains(file); }));
        client.screenshot(language + QStringLiteral("_chat_dialog_") + size);
        ASSERT_NO_FATAL_FAILURE(dialog.selectEntry(file));
        ASSERT_NO_FATAL_FAILURE(dialog.accept());
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *chips = visibleNamed(client.scene(), QStringLiteral("composerChips"));
            return chips && showsText(chips, file);
        })) << qPrintable(file);
        vesk::test::spin(300ms);
        client.screenshot(language + QStringLiteral("_chat_attached_") + size);
    };
    // No language is set before this, so the "fa" label relies on the client starting in Persian.
    ASSERT_NO_FATAL_FAILURE(attach(QStringLiteral("fa"), QStringLiteral("notes.txt")));
    client.clickNamed(QStringLiteral("composerSendButton"));
    vesk::dev::ChatStore &store = server->chatStore();
    // Searches this room's messages alone. It is an EXPECT, so the English half still runs if the
    // message does not arrive.
    EXPECT_TRUE(waitUntil([&] { return holdsName(store.messages.value(room), "notes.txt"); }));

    client.setLanguage(QStringLiteral("en"));
    // The picture is attached but not sent; this half ends at the chip.
    ASSERT_NO_FATAL_FAILURE(attach(QStringLiteral("en"), QStringLiteral("photo.png")));
    EXPECT_EQ(dialogFaults(messages.warnings()), QStringList());
}

// The letter composer: two files picked, one removed, the letter sent with the other; the
// stand-in holds the letter with that file only.
TEST_P(FilePickerWalk, LetterComposer)
{
    QtMessages messages;
    RunningClient client(entry, {}, GetParam());
    ASSERT_NO_FATAL_FAILURE(signIn(client, GetParam()));
    const QString size = sizeName(GetParam());
    FileDialogDriver dialog(client);

    const auto openComposer = [&] {
        client.go(QStringLiteral("/mail"));
        ASSERT_NE(client.waitShown(QStringLiteral("mailCreateButton")), nullptr);
        vesk::test::spin(600ms);
        client.clickNamed(QStringLiteral("mailCreateButton"));
    };
    ASSERT_NO_FATAL_FAILURE(openComposer());
    QObject *composerDialog = nullptr;
    // openedPopup() wants the pop-up's "opened" property to be true, so a dialog still on its way
    // in does not count yet.
    ASSERT_TRUE(waitUntil([&] {
        return (composerDialog = openedPopup(client.scene(), QStringLiteral("letterComposer")));
    }));
    // Serves the first letter alone. The English part opens the composer again and does not read
    // this pointer.
    QObject *composer = composerDialog->property("composer").value<QObject *>();
    ASSERT_NE(composer, nullptr);
    const auto attach = [&](const QString &language, const QString &path) {
        QQuickItem *zone = client.waitShown(QStringLiteral("attachmentZone"));
        ASSERT_NE(zone, nullptr);
        // In a low window the zone may lie below the visible part of the form, and a click on its
        // centre would miss it. The short spin lets the scroll take effect before the click point
        // is worked out.
        bringIntoView(zone);
        vesk::test::spin(200ms);
        client.click(zone);
        ASSERT_NE(dialog.waitShown(), nullptr);
        ASSERT_NO_FATAL_FAILURE(expectDialogLaidOut(client, dialog));
        EXPECT_EQ(dialog.folder(), QDir::homePath());
        client.screenshot(language + QStringLiteral("_letter_dialog_") + size);
        // pick() opens every part of the path but the last and selects that one: "walk/notes.txt"
        // opens walk and then takes notes.txt, while "brief.pdf" opens no folder.
        ASSERT_NO_FATAL_FAILURE(dialog.pick(path));
    };
    // The chip is looked up again on each poll because chips are numbered by position and may be
    // rebuilt when the list changes. The 50 ms limit keeps a single pass short.
    const auto chipShows = [&](int index, const QString &name) {
        return waitUntil([&] {
            QQuickItem *chip =
                client.waitShown(QStringLiteral("attachmentChip_%1").arg(index), 50ms);
            return chip && showsText(chip, name);
        });
    };

    ASSERT_NO_FATAL_FAILURE(attach(QStringLiteral("fa"), QStringLiteral("walk/notes.txt")));
    ASSERT_TRUE(chipShows(0, QStringLiteral("notes.txt")));
    // The order matters: notes.txt is chip 0 and brief.pdf chip 1, and the removal below counts on
    // it. The first pick ended in walk, so this one also shows that the dialog goes back to the
    // home folder.
    ASSERT_NO_FATAL_FAILURE(attach(QStringLiteral("fa"), QStringLiteral("brief.pdf")));
    ASSERT_TRUE(chipShows(1, QStringLiteral("brief.pdf")));
    vesk::test::spin(300ms);
    client.screenshot(QStringLiteral("fa_letter_attached_") + size);

    // The first chip's remove mark takes that file out.
    QQuickItem *first = client.waitShown(QStringLiteral("attachmentChip_0"));
    ASSERT_NE(first, nullptr);
    bringIntoView(first);
    vesk::test::spin(200ms);
    QQuickItem *remove = nullptr;
    // The mark has no name to search for, so it is found by its place, among the children of the
    // chip's first child, and by having a pressAction property; property() gives an invalid
    // QVariant where there is none. If several match, the last is taken.
    for (QQuickItem *child : first->childItems().first()->childItems())
        if (child->inherits("QQuickItem") && child->property("pressAction").isValid())
            remove = child;
    ASSERT_NE(remove, nullptr);
    client.click(remove);
    ASSERT_TRUE(waitUntil([&] { return composer->property("attachments").toList().size() == 1; }));
    // The size alone would not tell which file went. The remaining one moves from chip 1 to chip
    // 0, so brief.pdf there shows that notes.txt was removed.
    ASSERT_TRUE(chipShows(0, QStringLiteral("brief.pdf")));

    // Subject and recipient, then send: the stand-in gets the letter with its file.
    QQuickItem *subject = client.waitShown(QStringLiteral("subjectField"));
    ASSERT_NE(subject, nullptr);
    // The subject is set on the composer object, not typed; the wait above just shows that its
    // field is on screen.
    QMetaObject::invokeMethod(composer, "setSubject", Q_ARG(QString, QStringLiteral("پیوست")));
    ASSERT_TRUE(waitUntil([&] { return !composer->property("members").toList().isEmpty(); }));
    // Ends as the last member who is not the signed-in demo user, and stays empty if there is no
    // such member.
    QVariantMap someone;
    for (const QVariant &member : composer->property("members").toList())
        if (member.toMap().value("id").toString() != vesk::dev::WorkspaceStore::kDemoUserId)
            someone = member.toMap();
    ASSERT_FALSE(someone.isEmpty());
    QMetaObject::invokeMethod(composer, "toggleRecipient", Q_ARG(QVariantMap, someone));
    // Counted before the click, so letters already in the store cannot satisfy the wait. The new
    // one is then read as the last of the list.
    const qsizetype before = server->letterStore().letters.size();
    client.clickNamed(QStringLiteral("sendButton"));
    ASSERT_TRUE(waitUntil([&] { return server->letterStore().letters.size() > before; }));
    const QJsonObject sent = server->letterStore().letters.last();
    EXPECT_EQ(sent.value("subject").toString(), QStringLiteral("پیوست"));
    const QJsonArray files = sent.value("attachments").toArray();
    // Exactly one file shows that the removed one was not sent along. The check is fatal because
    // first() below needs a non-empty array.
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first().toObject().value("name").toString(), QStringLiteral("brief.pdf"));
    EXPECT_EQ(files.first().toObject().value("size").toInt(), 9);
    EXPECT_TRUE(
        waitUntil([&] { return !openedPopup(client.scene(), QStringLiteral("letterComposer")); }));

    // In English: the composer again, a picture attached.
    client.setLanguage(QStringLiteral("en"));
    ASSERT_NO_FATAL_FAILURE(openComposer());
    ASSERT_TRUE(
        waitUntil([&] { return openedPopup(client.scene(), "letterComposer") != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(attach(QStringLiteral("en"), QStringLiteral("walk/photo.png")));
    ASSERT_TRUE(chipShows(0, QStringLiteral("photo.png")));
    vesk::test::spin(300ms);
    client.screenshot(QStringLiteral("en_letter_attached_") + size);
    EXPECT_EQ(dialogFaults(messages.warnings()), QStringList());
}

// The create-task dialog: a file staged through its browse zone and the task created; the
// stand-in holds the file on the new task.
TEST_P(FilePickerWalk, TaskAttachments)
{
    QtMessages messages;
    RunningClient client(entry, {}, GetParam());
    ASSERT_NO_FATAL_FAILURE(signIn(client, GetParam()));
    const QString size = sizeName(GetParam());
    FileDialogDriver dialog(client);

    // The path leads the dialog to the file, while the name is what the staged row should show:
    // "walk/notes.txt" against "notes.txt".
    const auto stage = [&](const QString &language, const QString &path, const QString &name) {
        client.go(QStringLiteral("/tasks"));
        ASSERT_NE(client.waitShown(QStringLiteral("taskListPage")), nullptr);
        vesk::test::spin(800ms);
        client.clickNamed(QStringLiteral("createTaskButton"));
        ASSERT_TRUE(
            waitUntil([&] { return openedPopup(client.scene(), "createTaskDialog") != nullptr; }));
        QQuickItem *zone = client.waitShown(QStringLiteral("createTaskDropZone"));
        ASSERT_NE(zone, nullptr);
        bringIntoView(zone);
        vesk::test::spin(200ms);
        client.click(zone);
        ASSERT_NE(dialog.waitShown(), nullptr);
        ASSERT_NO_FATAL_FAILURE(expectDialogLaidOut(client, dialog));
        client.screenshot(language + QStringLiteral("_task_dialog_") + size);
        ASSERT_NO_FATAL_FAILURE(dialog.pick(path));
        // Index 0 is the first staged file, so this relies on the dialog opening with nothing
        // staged from an earlier task.
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *staged = client.waitShown(QStringLiteral("stagedFile0"), 50ms);
            return staged && showsText(staged, name);
        })) << qPrintable(name);
        vesk::test::spin(300ms);
        client.screenshot(language + QStringLiteral("_task_attached_") + size);
    };

    ASSERT_NO_FATAL_FAILURE(stage(QStringLiteral("fa"), "walk/notes.txt", "notes.txt"));
    QQuickItem *title = client.waitShown(QStringLiteral("createTaskTitle"));
    ASSERT_NE(title, nullptr);
    // The named control is a wrapper; its inner "editor" item takes the keys and holds the text
    // property that is checked below.
    QQuickItem *editor = qobject_cast<QQuickItem *>(vesk::test::findNamed(title, "editor"));
    ASSERT_NE(editor, nullptr);
    bringIntoView(editor);
    vesk::test::spin(200ms);
    client.click(editor);
    client.type(editor, QStringLiteral("Walk task"));
    // The title has to be complete before the form is submitted, or the task could go out with
    // part of it.
    ASSERT_TRUE(waitUntil([&] { return editor->property("text").toString() == "Walk task"; }));
    QQuickItem *submit = client.waitShown(QStringLiteral("createTaskSubmit"));
    ASSERT_NE(submit, nullptr);
    bringIntoView(submit);
    vesk::test::spin(300ms);
    client.click(submit);
    // The whole JSON of the tasks is searched, so the wait lasts until a task and its file record
    // are both in the store; it gets a limit of its own, 15 seconds.
    EXPECT_TRUE(waitUntil(
        [&] { return holdsName(server->taskStore().tasks, QStringLiteral("notes.txt")); }, 15s));
    // The English pass waits for an opened createTaskDialog, and one still open from here would
    // satisfy that wait too early.
    EXPECT_TRUE(waitUntil(
        [&] { return !openedPopup(client.scene(), QStringLiteral("createTaskDialog")); }));

    client.setLanguage(QStringLiteral("en"));
    // This file lies at the top of the home folder, so no folder is opened. The task is not
    // submitted; the pass ends at the staged file.
    ASSERT_NO_FATAL_FAILURE(stage(QStringLiteral("en"), "brief.pdf", "brief.pdf"));
    EXPECT_EQ(dialogFaults(messages.warnings()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Sizes, FilePickerWalk,
                         ::testing::Values(QSize(1366, 768), QSize(560, 800)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             // The width just picks the test's name: 1366 gives "Wide" and 560
                             // gives "Narrow". gtest needs these names to be unique, so a further
                             // size would need a name of its own here.
                             return info.param.width() > 1000 ? std::string("Wide")
                                                              : std::string("Narrow");
                         });

} // namespace
