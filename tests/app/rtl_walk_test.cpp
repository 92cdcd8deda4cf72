// Right to left and digits in the whole client: the date and time pickers, a chat room, a
// letter, a task's reminder, the session card and the menus and forms around them, in Persian
// and in English, wide and narrow. Every number on them is written in the language's digits
// and every row reads from the language's start side. Screenshots go to
// <build>/screenshots/rtl.

#include "running_client.h"

#include "devserver/chat_store.h"
#include "devserver/workspace_store.h"

#include <QAbstractItemModel>
#include <QRegularExpression>

#include <algorithm>

using namespace std::chrono_literals;
using vesk::test::findNamed;
using vesk::test::fullyShown;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;

namespace {

bool hasLatinDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

bool hasPersianDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9; });
}

// A number shown in the language's digits: Persian ones in Persian and none of the other kind.
void expectDigits(const QString &text, bool persian, const QString &what)
{
    EXPECT_TRUE(persian ? hasPersianDigit(text) : hasLatinDigit(text))
        << qPrintable(what) << ": " << qPrintable(text);
    EXPECT_FALSE(persian ? hasLatinDigit(text) : hasPersianDigit(text))
        << qPrintable(what) << ": " << qPrintable(text);
}

double centreX(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).x();
}

// Whether the item sits on the start side of the other one (the right in a right-to-left
// language).
bool onStartSideOf(QQuickItem *item, QQuickItem *within, bool rightToLeft)
{
    return rightToLeft ? centreX(item) > centreX(within) : centreX(item) < centreX(within);
}

// Inside the window, edge to edge.
bool insideWindow(QQuickItem *item, QQuickWindow *window)
{
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return box.left() >= -0.5 && box.top() >= -0.5 && box.right() <= window->width() + 0.5 &&
           box.bottom() <= window->height() + 0.5;
}

// The named item once it shows a text, or null when none does in time.
QQuickItem *withText(QQuickItem *scene, const char *name)
{
    QQuickItem *item = nullptr;
    vesk::test::waitUntil([&] {
        item = visibleNamed(scene, QLatin1String(name));
        return item && !item->property("text").toString().isEmpty();
    });
    return item && !item->property("text").toString().isEmpty() ? item : nullptr;
}

class RtlWalkTest : public vesk::test::ClientTest, public ::testing::WithParamInterface<QSize>
{
protected:
    QString sizeName() const
    {
        return QStringLiteral("%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }
};

TEST_P(RtlWalkTest, PickersChatLetterReminderAndSessionsFollowTheLanguage)
{
    RunningClient client(entry, {}, GetParam());
    client.screenshotFolder = QStringLiteral(VESK_SCREENSHOT_DIR);
    client.signInAsDemo();
    // The client places its window itself at the start: the size wanted is set again.
    ASSERT_NO_FATAL_FAILURE(client.resizeTo(GetParam()));
    QObject *shell = client.root()->property("shell").value<QObject *>();
    ASSERT_TRUE(vesk::test::waitUntil([&] { return !shell->property("isLoading").toBool(); }));
    client.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
    client.dismissToast();
    QQuickItem *scene = client.scene();
    const bool wide = GetParam().width() >= 600;

    for (const QString &language : {QStringLiteral("fa"), QStringLiteral("en")}) {
        SCOPED_TRACE(qPrintable(language + QLatin1Char(' ') + sizeName()));
        client.setLanguage(language);
        const bool rtl = language == QLatin1String("fa");
        const QString shot = language + QLatin1Char('_') + sizeName() + QLatin1Char('_');

        // The create-new menu (the sidebar's, in a wide window) mirrors its rows; its task
        // entry opens the create-task dialog.
        client.go(QStringLiteral("/tasks"));
        if (wide) {
            client.clickNamed(QStringLiteral("createMenuButton"));
            QQuickItem *taskEntry = client.waitShown(QStringLiteral("createNew_tasks"));
            ASSERT_NE(taskEntry, nullptr);
            auto *icon =
                qobject_cast<QQuickItem *>(findNamed(taskEntry, QStringLiteral("leading")));
            ASSERT_NE(icon, nullptr);
            EXPECT_TRUE(onStartSideOf(icon, taskEntry, rtl)) << "create-new row's icon";
            vesk::test::spin(300ms);
            client.screenshot(shot + QStringLiteral("create_menu"));
            client.click(taskEntry);
        } else {
            auto *control = findNamed(client.root(), QStringLiteral("createNewControl"));
            ASSERT_NE(control, nullptr);
            QMetaObject::invokeMethod(control->property("actions").value<QObject *>(), "createKind",
                                      Q_ARG(QString, QStringLiteral("tasks")));
        }
        ASSERT_NE(client.waitShown(QStringLiteral("createTaskTitle")), nullptr);

        // The date picker, from the due date's menu: Saturday in the start column, the header
        // on the start side, the day numbers and the year in the language's digits.
        client.clickNamed(QStringLiteral("createTaskDueDate"));
        client.clickNamed(QStringLiteral("taskDateOption3"));
        QQuickItem *datePanel = client.waitShown(QStringLiteral("datePickerPanel"));
        ASSERT_NE(datePanel, nullptr);
        vesk::test::spin(400ms);
        EXPECT_TRUE(insideWindow(datePanel, client.window.get()));
        auto *weekdays =
            qobject_cast<QQuickItem *>(findNamed(datePanel, QStringLiteral("weekdays")));
        ASSERT_NE(weekdays, nullptr);
        QQuickItem *saturday = nullptr;
        for (QQuickItem *child : weekdays->childItems())
            if (child->property("text").toString() ==
                (rtl ? QString::fromUtf8("ش") : QStringLiteral("Sa")))
                saturday = child;
        ASSERT_NE(saturday, nullptr);
        EXPECT_TRUE(onStartSideOf(saturday, datePanel, rtl)) << "Saturday's column";
        const QRectF weekRow = weekdays->mapRectToScene(QRectF(0, 0, weekdays->width(), 1));
        EXPECT_LT(rtl ? weekRow.right() - centreX(saturday) : centreX(saturday) - weekRow.left(),
                  weekdays->width() / 7)
            << "Saturday is the outermost column";
        EXPECT_TRUE(onStartSideOf(
            qobject_cast<QQuickItem *>(findNamed(datePanel, QStringLiteral("headerIcon"))),
            datePanel, rtl))
            << "date picker's header";
        EXPECT_TRUE(onStartSideOf(
            qobject_cast<QQuickItem *>(findNamed(datePanel, QStringLiteral("clearButton"))),
            datePanel, rtl));
        auto *day = qobject_cast<QQuickItem *>(findNamed(datePanel, QStringLiteral("day_12")));
        ASSERT_NE(day, nullptr);
        expectDigits(day->property("label").toString(), rtl, QStringLiteral("day cell"));
        expectDigits(findNamed(datePanel, QStringLiteral("yearChip"))->property("label").toString(),
                     rtl, QStringLiteral("year chip"));
        client.screenshot(shot + QStringLiteral("date_picker"));
        client.click(
            qobject_cast<QQuickItem *>(findNamed(datePanel, QStringLiteral("cancelButton"))));
        EXPECT_TRUE(vesk::test::waitUntil([&] { return !visibleNamed(scene, "datePickerPanel"); }));
        vesk::test::spin(300ms);

        // The reminder: tomorrow, then the time picker, whose fields show the dial's digits;
        // the chip then writes the day and the time in the language.
        client.clickNamed(QStringLiteral("createTaskReminder"));
        client.clickNamed(QStringLiteral("taskDateOption1"));
        QQuickItem *timePanel = client.waitShown(QStringLiteral("timePickerPanel"));
        ASSERT_NE(timePanel, nullptr);
        vesk::test::spin(400ms);
        EXPECT_TRUE(insideWindow(timePanel, client.window.get()));
        QObject *timeState = timePanel->property("pickerState").value<QObject *>();
        ASSERT_NE(timeState, nullptr);
        QMetaObject::invokeMethod(timeState, "setHour", Q_ARG(int, 21));
        QMetaObject::invokeMethod(timeState, "setMinute", Q_ARG(int, 10));
        auto *hourInput = findNamed(findNamed(timePanel, QStringLiteral("hourField")), "input");
        auto *minuteInput = findNamed(findNamed(timePanel, QStringLiteral("minuteField")), "input");
        ASSERT_NE(hourInput, nullptr);
        ASSERT_NE(minuteInput, nullptr);
        expectDigits(hourInput->property("text").toString(), rtl, QStringLiteral("hour field"));
        expectDigits(minuteInput->property("text").toString(), rtl, QStringLiteral("minute field"));
        EXPECT_EQ(findNamed(timePanel, QStringLiteral("clockDial"))
                      ->property("usePersianDigits")
                      .toBool(),
                  rtl);
        EXPECT_TRUE(onStartSideOf(
            qobject_cast<QQuickItem *>(findNamed(timePanel, QStringLiteral("headerIcon"))),
            timePanel, rtl))
            << "time picker's header";
        vesk::test::spin(300ms);
        client.screenshot(shot + QStringLiteral("time_picker"));
        client.click(
            qobject_cast<QQuickItem *>(findNamed(timePanel, QStringLiteral("confirmButton"))));
        QQuickItem *caption = nullptr;
        ASSERT_TRUE(vesk::test::waitUntil([&] {
            QQuickItem *chip = visibleNamed(scene, "createTaskReminder");
            caption =
                chip ? qobject_cast<QQuickItem *>(findNamed(chip, "reminderCaption")) : nullptr;
            return caption && caption->property("text").toString().contains(
                                  rtl ? QString::fromUtf8("۲۱:۱۰") : QStringLiteral("21:10"));
        })) << (caption ? qPrintable(caption->property("text").toString()) : "no chip");
        expectDigits(caption->property("text").toString(), rtl, QStringLiteral("reminder chip"));
        // Tomorrow has no relative word: the day and the month name, in the language.
        EXPECT_EQ(caption->property("text").toString().contains(QRegularExpression("[A-Za-z]")),
                  !rtl)
            << qPrintable(caption->property("text").toString());
        client.screenshot(shot + QStringLiteral("reminder_chip"));
        // The dialog's cancel button lies below its fold: closed as that button closes it.
        QObject *createDialog = findNamed(scene, QStringLiteral("createTaskDialog"));
        ASSERT_NE(createDialog, nullptr);
        QMetaObject::invokeMethod(createDialog, "finish", Q_ARG(QVariant, QVariant()));
        EXPECT_TRUE(vesk::test::waitUntil([&] { return !visibleNamed(scene, "createTaskTitle"); }));
        vesk::test::spin(300ms);

        // A chat room: its bubbles' times and its date chip in the language, the attach menu
        // mirrored.
        client.go(QStringLiteral("/chat"));
        QQuickItem *page = nullptr;
        ASSERT_TRUE(
            vesk::test::waitUntil([&] { return (page = visibleNamed(scene, "chatPage")); }));
        auto *rows =
            qobject_cast<QAbstractItemModel *>(page->property("sidebarModel").value<QObject *>());
        QObject *screens = page->property("screens").value<QObject *>();
        ASSERT_NE(rows, nullptr);
        const QString group = QString::fromLatin1(vesk::dev::ChatStore::kGroupRoomId);
        ASSERT_TRUE(vesk::test::waitUntil([&] { return rows->rowCount() >= 1; }));
        QMetaObject::invokeMethod(rows, "tapRow", Q_ARG(QString, group));
        ASSERT_TRUE(vesk::test::waitUntil(
            [&] { return screens->property("openRoomId").toString() == group; }));
        QQuickItem *time = withText(scene, "timeText");
        ASSERT_NE(time, nullptr);
        vesk::test::spin(500ms);
        expectDigits(time->property("text").toString(), rtl, QStringLiteral("bubble time"));
        if (QQuickItem *date = visibleNamed(scene, "dateText")) {
            const QString text = date->property("text").toString();
            EXPECT_EQ(text.contains(QString::fromUtf8("امروز")) ||
                          text.contains(QString::fromUtf8("دیروز")) ||
                          text.contains(QString::fromUtf8("روز پیش")),
                      rtl)
                << "date chip: " << qPrintable(text);
            if (hasLatinDigit(text) || hasPersianDigit(text))
                expectDigits(text, rtl, QStringLiteral("date chip"));
        }
        client.screenshot(shot + QStringLiteral("chat_room"));
        client.clickNamed(QStringLiteral("composerAddButton"));
        QQuickItem *imageEntry = client.waitShown(QStringLiteral("attachImageEntry"));
        ASSERT_NE(imageEntry, nullptr);
        vesk::test::spin(300ms);
        EXPECT_TRUE(onStartSideOf(
            qobject_cast<QQuickItem *>(findNamed(imageEntry, QStringLiteral("leading"))),
            imageEntry, rtl))
            << "attach menu's row";
        EXPECT_TRUE(insideWindow(imageEntry, client.window.get()));
        client.screenshot(shot + QStringLiteral("attach_menu"));
        // A press outside the menu closes it.
        client.click(visibleNamed(scene, "composerAddButton"));
        EXPECT_TRUE(
            vesk::test::waitUntil([&] { return !visibleNamed(scene, "attachImageEntry"); }));

        // A letter's number in the language's digits.
        client.go(QStringLiteral("/mail"));
        QQuickItem *number = withText(scene, "letterNumber");
        ASSERT_NE(number, nullptr);
        vesk::test::spin(400ms);
        expectDigits(number->property("text").toString(), rtl, QStringLiteral("letter number"));
        client.screenshot(shot + QStringLiteral("mailbox"));

        // The sessions tab: "current session" on the start side, the card's numbers in the
        // language's digits.
        // The user menu lives in the wide window's title bar: opened there, then the dialog is
        // looked at in the size of the walk.
        ASSERT_NO_FATAL_FAILURE(client.resizeTo(QSize(1366, 768)));
        client.clickNamed(QStringLiteral("userProfileButton"));
        client.clickNamed(QStringLiteral("profileDetailsItem"));
        QObject *dialog = nullptr;
        ASSERT_TRUE(vesk::test::waitUntil([&] {
            dialog = findNamed(scene, QStringLiteral("userProfileDialog"));
            return dialog && dialog->property("opened").toBool();
        }));
        ASSERT_NO_FATAL_FAILURE(client.resizeTo(GetParam()));
        QMetaObject::invokeMethod(dialog, "selectTab", Q_ARG(QVariant, 1));
        QQuickItem *card = client.waitShown(QStringLiteral("currentSession"));
        ASSERT_NE(card, nullptr);
        vesk::test::spin(400ms);
        QQuickItem *title = visibleNamed(scene, "currentSessionTitle");
        ASSERT_NE(title, nullptr);
        const double titleWidth = title->property("contentWidth").toDouble();
        const QRectF titleBox =
            title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
        const QRectF cardBox = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        // The title's text starts at the card's start edge.
        const double textCentre =
            rtl ? titleBox.right() - titleWidth / 2 : titleBox.left() + titleWidth / 2;
        EXPECT_TRUE(rtl ? textCentre > cardBox.center().x() : textCentre < cardBox.center().x())
            << "current session title at " << textCentre;
        for (QQuickItem *line : card->findChildren<QQuickItem *>()) {
            const QString text = line->property("text").toString();
            if (line->isVisible() && (hasLatinDigit(text) || hasPersianDigit(text)))
                expectDigits(text, rtl, QStringLiteral("session card"));
        }
        client.screenshot(shot + QStringLiteral("sessions"));
        QMetaObject::invokeMethod(dialog, "close");
        EXPECT_TRUE(vesk::test::waitUntil([&] { return !visibleNamed(scene, "currentSession"); }));
    }
}

// The sign-up form's user name is written left to right; its label reads in the interface's
// direction like the other fields' labels.
TEST_P(RtlWalkTest, SignUpLabelsFollowTheLanguage)
{
    RunningClient client(entry, {}, GetParam());
    client.screenshotFolder = QStringLiteral(VESK_SCREENSHOT_DIR);
    ASSERT_NO_FATAL_FAILURE(client.resizeTo(GetParam()));
    for (const QString &language : {QStringLiteral("fa"), QStringLiteral("en")}) {
        SCOPED_TRACE(qPrintable(language));
        client.setLanguage(language);
        if (language == QLatin1String("fa"))
            client.reachProfileStep(QStringLiteral("9120000777"));
        const bool rtl = language == QLatin1String("fa");
        QQuickItem *userName = client.waitShown(QStringLiteral("userNameField"));
        ASSERT_NE(userName, nullptr);
        vesk::test::spin(300ms);
        for (const char *field : {"firstNameField", "userNameField"}) {
            auto *caption = qobject_cast<QQuickItem *>(findNamed(
                findNamed(client.root(), QLatin1String(field)), QStringLiteral("caption")));
            ASSERT_NE(caption, nullptr);
            const QRectF box =
                caption->mapRectToScene(QRectF(0, 0, caption->width(), caption->height()));
            const double width = caption->property("contentWidth").toDouble();
            const double textCentre = rtl ? box.right() - width / 2 : box.left() + width / 2;
            // The caption's own box fills the field; its text hugs the start edge.
            EXPECT_TRUE(rtl ? textCentre > box.center().x() : textCentre < box.center().x())
                << field << " caption at " << textCentre;
            EXPECT_EQ(caption->property("effectiveHorizontalAlignment").toInt(),
                      rtl ? int(Qt::AlignRight) : int(Qt::AlignLeft))
                << field;
        }
        client.screenshot(language + QLatin1Char('_') + sizeName() + QStringLiteral("_sign_up"));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RtlWalkTest, ::testing::Values(QSize(1366, 768), QSize(560, 800)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace
