#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

namespace vesk {

class TranslationService;

// The translation scope as QML sees it. Plain texts are written qsTrId("key") so that the
// engine re-translates them on a language change; texts with arguments are
// I18n.fill(qsTrId("key"), [positional], {named}).
class I18n : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY languageChanged)

public:
    // No default constructor: Qt 6.4 would prefer it to create(), which hands in the engine's
    // translations.
    explicit I18n(TranslationService &translations, QObject *parent = nullptr);
    static I18n *create(QQmlEngine *engine, QJSEngine *);

    QString language() const;
    bool rightToLeft() const;

    Q_INVOKABLE QString fill(const QString &text, const QStringList &positional = {},
                             const QVariantMap &named = {}) const;
    Q_INVOKABLE void setLocale(const QString &locale);
    // Whether a language other than the active one reads right to left, for a view that is
    // given its language ("fa" and "ar" do).
    Q_INVOKABLE bool isRightToLeftLanguage(const QString &language) const;

Q_SIGNALS:
    void languageChanged();

private:
    TranslationService &translations_;
};

} // namespace vesk
