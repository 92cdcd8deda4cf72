#include "core/i18n/translation_service.h"
#include "core/app/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSettings>
#include <QTranslator>

#include <memory>

namespace vesk {

namespace {
constexpr auto kLocaleKey = "locale";

// Whether a filled-in count reads as exactly one: its digits in any script ("1", "۱", "١"),
// whatever else stands between them (grouping marks, a sign).
bool readsAsOne(const QString &argument)
{
    int digits = 0;
    int value = 0;
    for (const QChar c : argument) {
        const int digit = c.digitValue();
        if (digit < 0)
            continue;
        if (++digits > 9)
            return false;
        value = value * 10 + digit;
    }
    return digits > 0 && value == 1;
}

// The text with each "{one|other}" group replaced by the form the count asks for.
QString choosePluralForms(const QString &text, const QStringList &positional)
{
    if (!text.contains(QLatin1Char('|')))
        return text;
    static const QRegularExpression group(QStringLiteral("\\{([^{}|]*)\\|([^{}|]*)\\}"));
    const bool one = !positional.isEmpty() && readsAsOne(positional.first());
    QString chosen;
    qsizetype last = 0;
    for (auto it = group.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        chosen += QStringView(text).mid(last, match.capturedStart() - last);
        chosen += match.capturedView(one ? 1 : 2);
        last = match.capturedEnd();
    }
    chosen += QStringView(text).mid(last);
    return chosen;
}

// The key-value preferences of the user (not the settings file): ~/.config/vesk on Linux.
std::unique_ptr<QSettings> preferences()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("vesk"), QStringLiteral("preferences"));
}

// Qt's translations of one language, minus their say on the application's layout direction:
// the views mirror themselves by the app's language, and Qt's switch would turn the direction
// of every process-wide default with it. The service owns it as a child object.
class QtTextsTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override
    {
        if (qstrcmp(sourceText, "QT_LAYOUT_DIRECTION") == 0)
            return {};
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
};

// Qt's own texts (the buttons of its dialogs) come from Qt's translations of the language,
// where they are installed; without them Qt's English stays.
void loadQtTexts(QObject *owner, const QString &language)
{
    if (!QCoreApplication::instance())
        return;
    // The service's one translator child (its JSON translator is a member).
    QTranslator *translator =
        owner->findChild<QTranslator *>(QString(), Qt::FindDirectChildrenOnly);
    if (!translator)
        translator = new QtTextsTranslator(owner);
    QCoreApplication::removeTranslator(translator);
    if (translator->load(QLocale(language), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace

TranslationService::TranslationService(QObject *parent) : QObject(parent) {}

const QStringList &TranslationService::supportedLocales()
{
    static const QStringList locales{QStringLiteral("fa"), QStringLiteral("ar"),
                                     QStringLiteral("en")};
    return locales;
}

QString TranslationService::normalizeLocale(const QString &locale)
{
    // Language code only: regions are ignored, and "_" and "-" both separate them.
    const QString language =
        locale.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0).toLower();
    return supportedLocales().contains(language) ? language : fallbackLocale();
}

QString TranslationService::rememberedLocale()
{
    return preferences()->value(QLatin1String(kLocaleKey)).toString();
}

void TranslationService::initialize(const QString &startLocale)
{
    const QString remembered = rememberedLocale();
    load(normalizeLocale(remembered.isEmpty() ? startLocale : remembered));
    if (!installed_ && QCoreApplication::instance()) {
        QCoreApplication::installTranslator(&translator_);
        installed_ = true;
    }
    loadQtTexts(this, language_);
    initialized_ = true;
}

void TranslationService::load(const QString &language)
{
    language_ = language;
    QFile file(
        QDir(AppPaths::assetsFolder()).filePath(QStringLiteral("l10n/%1.json").arg(language)));
    QJsonObject texts;
    if (file.open(QIODevice::ReadOnly))
        texts = QJsonDocument::fromJson(file.readAll()).object();
    // A missing or malformed file leaves the language without texts: lookups yield keys.
    translator_.setTexts(texts);
}

void TranslationService::setLocale(const QString &locale)
{
    const QString language = normalizeLocale(locale);
    load(language);
    if (initialized_)
        loadQtTexts(this, language);
    const auto prefs = preferences();
    prefs->setValue(QLatin1String(kLocaleKey), language);
    prefs->sync();
    for (const auto &engine : std::as_const(engines_))
        if (engine)
            engine->retranslate();
    Q_EMIT languageChanged();
}

QString TranslationService::translate(const QString &key, const QStringList &positional,
                                      const QVariantMap &named) const
{
    const QString text = translator_.lookup(key);
    return text.isNull() ? key : fill(text, positional, named);
}

bool TranslationService::hasKey(const QString &key) const
{
    return !translator_.lookup(key).isNull();
}

void TranslationService::attachEngine(QQmlEngine *engine)
{
    engines_.removeAll(nullptr);
    if (engine && !engines_.contains(engine))
        engines_.append(engine);
}

QString TranslationService::fill(QString text, const QStringList &positional,
                                 const QVariantMap &named)
{
    // The forms are chosen in the translation's own text, before any argument is in it.
    text = choosePluralForms(text, positional);
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value().toString());
    qsizetype from = 0;
    for (const QString &value : positional) {
        const qsizetype at = text.indexOf(QLatin1String("{}"), from);
        if (at < 0)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

bool TranslationService::isRightToLeftLanguage(const QString &languageCode)
{
    // QLocale maps deprecated codes ("iw", "ji", ...) onto their current languages.
    const QLocale locale(languageCode);
    return locale.language() != QLocale::C && locale.textDirection() == Qt::RightToLeft;
}

} // namespace vesk
