/*
 * Registers the font files that lie beside the executable and sets the application's default face
 * by language. The default font and the substitutions refer to families by name only, so the files
 * have to be registered before those names can resolve to the bundled faces.
 */
#include "core/app/app_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

namespace vesk::AppFonts {

int loadBundled()
{
    const QDir folder(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/fonts")));
    int loaded = 0;
    // Uncompressed faces only: a WOFF or WOFF2 face would be unpacked again at every start.
    const QStringList files =
        folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
    // A file that cannot be loaded yields -1 and is left out of the count; a missing folder gives
    // an empty list and the result 0.
    for (const QString &file : files)
        if (QFontDatabase::addApplicationFont(folder.filePath(file)) >= 0)
            ++loaded;
    return loaded;
}

QString familyFor(const QString &designFamily)
{
    static const QHash<QString, QString> families{
        {QStringLiteral("IRANYekanX"), QStringLiteral("Vazirmatn")},
        {QStringLiteral("Gilroy"), QStringLiteral("Inter")},
    };
    // A family outside the table comes back unchanged.
    return families.value(designFamily, designFamily);
}

QString defaultFamilyFor(const QString &language)
{
    return language == QLatin1String("en") ? QStringLiteral("Inter") : QStringLiteral("Vazirmatn");
}

void applyDefaultFont(const QString &language)
{
    const QString inter = QStringLiteral("Inter");
    const QString vazirmatn = QStringLiteral("Vazirmatn");
    // Qt does not add a substitute that is already listed, so repeating this on each language
    // change does not grow the table.
    QFont::insertSubstitution(inter, vazirmatn);
    QFont::insertSubstitution(vazirmatn, inter);
    // Starting from the current font keeps its size and weight; only the list of families is
    // replaced.
    QFont font = QGuiApplication::font();
    font.setFamilies(
        {defaultFamilyFor(language), language == QLatin1String("en") ? vazirmatn : inter});
    QGuiApplication::setFont(font);
}

} // namespace vesk::AppFonts
