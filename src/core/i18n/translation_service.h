#pragma once

#include "core/i18n/json_translator.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class QQmlEngine;

namespace vesk {

// The translation scope of a process: the active language, its texts, key lookup with
// arguments, and the remembered choice ("locale" in the preferences). The composition root
// makes one and hands it to whatever shows text; until initialize() every key reads as itself.
class TranslationService : public QObject
{
    Q_OBJECT

public:
    explicit TranslationService(QObject *parent = nullptr);

    static const QStringList &supportedLocales(); // "fa", "ar", "en"
    static QString fallbackLocale() { return QStringLiteral("fa"); }

    // Chooses the start language (a remembered choice wins over startLocale; anything
    // unsupported becomes "fa"), loads its file and installs it for Qt and QML.
    void initialize(const QString &startLocale);
    bool isInitialized() const { return initialized_; }

    QString language() const { return language_; }
    bool isRightToLeft() const { return isRightToLeftLanguage(language_); }

    // Switches the language at run time, remembers it and re-translates every engine.
    void setLocale(const QString &locale);

    QString translate(const QString &key, const QStringList &positional = {},
                      const QVariantMap &named = {}) const;
    bool hasKey(const QString &key) const;

    // Engines whose translated bindings follow the language.
    void attachEngine(QQmlEngine *engine);

    // "{one|other}" keeps the form for a count of exactly one when the first positional
    // argument reads as 1 (in any script's digits), else the other; then "{name}" takes the
    // named argument and each "{}" the next positional one.
    static QString fill(QString text, const QStringList &positional, const QVariantMap &named);
    static bool isRightToLeftLanguage(const QString &languageCode);
    // The supported language for a locale text ("en_US" -> "en"), or "fa".
    static QString normalizeLocale(const QString &locale);

    static QString rememberedLocale();

Q_SIGNALS:
    void languageChanged();

private:
    void load(const QString &language);

    JsonTranslator translator_;
    QString language_ = QStringLiteral("fa");
    bool initialized_ = false;
    bool installed_ = false;
    QList<QPointer<QQmlEngine>> engines_;
};

} // namespace vesk
