/*
 * Registers every loadable TTF, OTF, WOFF2 and WOFF file from the font folder beside the
 * executable, and maps the design's family names to the bundled ones.
 */
#include "core/app_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QHash>

namespace vesk::AppFonts {

int loadBundled()
{
    const QDir folder(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/fonts")));
    int loaded = 0;
    const QStringList files =
        folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"),
                          QStringLiteral("*.woff2"), QStringLiteral("*.woff")},
                         QDir::Files);
    // A rejected file returns a negative id and is skipped without stopping the rest, so the
    // result can be lower than the number of files.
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
    // Names that are not in the table pass through as they are.
    return families.value(designFamily, designFamily);
}

} // namespace vesk::AppFonts
