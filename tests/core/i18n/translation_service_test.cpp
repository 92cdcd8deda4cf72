#include "core/i18n/json_translator.h"
#include "core/i18n/translation_service.h"
#include "support/temp_home.h"

#include <QCoreApplication>

#include <atomic>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

TEST(Translation, FillsNamedThenPositionalPlaceholders)
{
    EXPECT_EQ(TranslationService::fill("{} members", {"12"}, {}), "12 members");
    EXPECT_EQ(TranslationService::fill("{} of {}", {"1", "2"}, {}), "1 of 2");
    EXPECT_EQ(TranslationService::fill("{} of {}", {"1"}, {}), "1 of {}");
    EXPECT_EQ(TranslationService::fill("Model: {model}", {}, {{"model", "GPT"}}), "Model: GPT");
    // A positional value that itself holds "{}" is not filled again.
    EXPECT_EQ(TranslationService::fill("{} and {}", {"{}", "x"}, {}), "{} and x");
}

TEST(Translation, ChoosesTheFormForTheCount)
{
    struct Case
    {
        const char *text;
        QStringList positional;
        QVariantMap named;
        QString filled;
    };
    const QString persianOne = QString::fromUtf8("\u06F1");
    const QString arabicOne = QString::fromUtf8("\u0661");
    const QString persianEleven = QString::fromUtf8("\u06F1\u06F1");
    const Case cases[] = {
        {"{} {member|members}", {"1"}, {}, "1 member"},
        {"{} {member|members}", {"2"}, {}, "2 members"},
        {"{} {member|members}", {"0"}, {}, "0 members"},
        {"{} {member|members}", {"11"}, {}, "11 members"},
        {"{} {member|members}", {"1,001"}, {}, "1,001 members"},
        // Counts come written in the language's digits.
        {"{} {member|members}", {persianOne}, {}, persianOne + " member"},
        {"{} {member|members}", {arabicOne}, {}, arabicOne + " member"},
        {"{} {member|members}", {persianEleven}, {}, persianEleven + " members"},
        {"last seen {} {minute|minutes} ago", {"1"}, {}, "last seen 1 minute ago"},
        // Without a count the other form stands.
        {"{member|members}", {}, {}, "members"},
        {"{} {member|members}", {"a few"}, {}, "a few members"},
        // An argument is never read as forms: a name that looks like a group stays as it is.
        {"{name} has {} {file|files}", {"1"}, {{"name", "{x|y}"}}, "{x|y} has 1 file"},
        {"{} and {}", {"{a|b}", "1"}, {}, "{a|b} and 1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TranslationService::fill(QString::fromUtf8(c.text), c.positional, c.named),
                  c.filled)
            << c.text << " " << c.positional.join(',').toStdString();
}

TEST(Translation, ResolvesDottedKeysAndYieldsTheKeyWhenMissing)
{
    JsonTranslator translator;
    translator.setTexts(QJsonObject{{"chat", QJsonObject{{"members_count", "{} members"}}}});
    EXPECT_EQ(translator.lookup("chat.members_count"), "{} members");
    EXPECT_TRUE(translator.lookup("chat.missing").isNull());
    EXPECT_TRUE(translator.lookup("chat").isNull());
    EXPECT_TRUE(translator.lookup("").isNull());
}

// Qt translates a worker's texts (a file's error) where they arise, while a language change
// replaces the texts on the GUI thread; the sanitizer build sees a race between the two.
TEST(Translation, TextsAreReadOnOtherThreadsWhileTheLanguageChanges)
{
    JsonTranslator translator;
    const QJsonObject fa{{"a", QJsonObject{{"b", QString::fromUtf8("یک")}}}};
    const QJsonObject en{{"a", QJsonObject{{"b", "one"}}}};
    translator.setTexts(fa);
    std::atomic<bool> done = false;
    std::atomic<int> odd = 0;
    std::thread reader([&] {
        while (!done) {
            const QString text = translator.translate("", "a.b");
            if (text != QString::fromUtf8("یک") && text != QStringLiteral("one"))
                ++odd;
        }
    });
    for (int i = 0; i < 20000; ++i)
        translator.setTexts(i % 2 ? fa : en);
    done = true;
    reader.join();
    EXPECT_EQ(odd, 0);
}

// An installed translator goes while another thread asks the application for texts (a file
// writer's error text at sign-out or exit): the thread meets either the translator whole or
// none at all.
TEST(Translation, AnInstalledTranslatorGoesWhileAnotherThreadTranslates)
{
    const QJsonObject texts{{"a", QJsonObject{{"b", "one"}}}};
    for (int round = 0; round < 200; ++round) {
        auto translator = std::make_unique<JsonTranslator>();
        translator->setTexts(texts);
        QCoreApplication::installTranslator(translator.get());
        std::atomic<bool> started = false;
        std::atomic<bool> done = false;
        std::atomic<int> odd = 0;
        std::thread reader([&] {
            while (!done) {
                const QString text = QCoreApplication::translate("", "a.b");
                if (text != QStringLiteral("one") && text != QStringLiteral("a.b"))
                    ++odd;
                started = true;
            }
        });
        while (!started)
            std::this_thread::yield();
        translator.reset();
        done = true;
        reader.join();
        EXPECT_EQ(odd, 0);
    }
}

TEST(Translation, QtsOwnTextsFollowTheLanguageAndLeaveTheLayoutDirectionAlone)
{
    test::TempHome home;
    TranslationService service;
    service.initialize("fa");
    // Qt's dialog buttons from Qt's translations; the drawn file dialog's labels, which those
    // lack, from the app's own file; the direction Qt would take from a Persian translation is
    // not taken.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Open"), "Open");
    EXPECT_EQ(QCoreApplication::translate("FileDialog", "Filter"), QString::fromUtf8("نوع پرونده"));
    EXPECT_EQ(QCoreApplication::translate("QGuiApplication", "QT_LAYOUT_DIRECTION"),
              "QT_LAYOUT_DIRECTION");
    service.setLocale("en");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Open"), "Open");
    EXPECT_EQ(QCoreApplication::translate("FileDialog", "Filter"), "File type");
    service.setLocale("ar");
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Open"), "Open");
}

TEST(Translation, NormalisesLocalesToSupportedLanguages)
{
    EXPECT_EQ(TranslationService::normalizeLocale("en_US"), "en");
    EXPECT_EQ(TranslationService::normalizeLocale("ar-IQ"), "ar");
    EXPECT_EQ(TranslationService::normalizeLocale("de"), "fa");
    EXPECT_EQ(TranslationService::normalizeLocale(""), "fa");
    EXPECT_TRUE(TranslationService::isRightToLeftLanguage("fa"));
    EXPECT_TRUE(TranslationService::isRightToLeftLanguage("ar"));
    EXPECT_FALSE(TranslationService::isRightToLeftLanguage("en"));
}

TEST(Translation, RemembersTheChosenLocaleAcrossStarts)
{
    test::TempHome home;
    TranslationService service;
    service.initialize("fa");
    EXPECT_EQ(service.language(), "fa");
    EXPECT_EQ(service.translate("quick_prompt.title"), QString::fromUtf8("پرسش سریع"));

    service.setLocale("ar");
    EXPECT_EQ(service.language(), "ar");
    EXPECT_EQ(TranslationService::rememberedLocale(), "ar");

    // The next start asks for "fa", but the remembered choice wins.
    service.initialize("fa");
    EXPECT_EQ(service.language(), "ar");
    EXPECT_TRUE(service.isRightToLeft());

    service.setLocale("en");
    EXPECT_EQ(service.translate("quick_prompt.title"), "Quick prompt");
    EXPECT_EQ(service.translate("no.such.key"), "no.such.key");
    // Qt's own lookup (what QML's qsTrId uses) goes through the same texts.
    EXPECT_EQ(qtTrId("quick_prompt.title"), "Quick prompt");
    EXPECT_EQ(qtTrId("no.such.key"), "no.such.key");
}

} // namespace
