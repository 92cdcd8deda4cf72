#include "support/recording_logger.h"
#include "ui_kit/overlays/app_file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vesk;

namespace {

struct FilterCase
{
    const char *label;
    QStringList extensions;
    QStringList expected;
};

TEST(AppFileDialogs, NameFiltersHaveTheShapeTheDrawnDialogFiltersByInBothCases)
{
    // Bare patterns ("*.png *.jpg") are shown by Qt Quick's drawn dialog but do not filter.
    const FilterCase cases[] = {
        {"Images", {"png", "jpg"}, {"Images (*.png *.PNG *.jpg *.JPG)"}},
        {"Docs", {".PDF", " md ", "pdf"}, {"Docs (*.pdf *.PDF *.md *.MD)"}},
        {"Any", {}, {}},
        {"Any", {"", "."}, {}},
        {"Pictures (all)", {"webp"}, {"Pictures all (*.webp *.WEBP)"}},
    };
    for (const FilterCase &c : cases)
        EXPECT_EQ(AppFileDialogs::nameFilters(QString::fromUtf8(c.label), c.extensions), c.expected)
            << c.label;
}

TEST(AppFileDialogs, DialogsStartInTheHomeFolder)
{
    EXPECT_EQ(AppFileDialogs::startFolder(), QUrl::fromLocalFile(QDir::homePath()));
}

// Loads QtQuick.Dialogs (and with it the drawn dialog's documents) into the engine.
void importDialogs(QQmlEngine &engine)
{
    QQmlComponent made(&engine);
    made.setData("import QtQuick.Dialogs\nimport QtQml\nQtObject {}\n", QUrl("qrc:/probe.qml"));
    ASSERT_TRUE(made.isReady()) << qPrintable(made.errorString());
}

TEST(AppFileDialogs, TheDrawnDialogCanBeBuiltWithTheInstalledModules)
{
    QQmlEngine engine;
    importDialogs(engine);
    auto logger = std::make_shared<test::RecordingLogger>();
    AppFileDialogs dialogs(&engine, logger);
    EXPECT_TRUE(dialogs.canOpen());
    EXPECT_TRUE(logger->records.isEmpty());
}

TEST(AppFileDialogs, ADialogThatCannotBeBuiltIsRefusedWithTheReasonLogged)
{
    // As the drawn dialog's own document on a machine without a module it imports.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile document(folder.filePath(QStringLiteral("FileDialog.qml")));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write("import QtQuick\nimport Vesk.NotInstalled\nItem {}\n");
    document.close();

    QQmlEngine engine;
    auto logger = std::make_shared<test::RecordingLogger>();
    AppFileDialogs dialogs(&engine, logger, QUrl::fromLocalFile(document.fileName()));
    EXPECT_FALSE(dialogs.canOpen());
    EXPECT_FALSE(dialogs.canOpen()); // the answer is kept, the reason logged once
    ASSERT_EQ(logger->records.size(), 1);
    EXPECT_EQ(logger->records.first().message, QStringLiteral("The file dialog cannot be shown"));
    EXPECT_TRUE(logger->records.first().error.contains(QStringLiteral("not installed")))
        << qPrintable(logger->records.first().error);
}

} // namespace
