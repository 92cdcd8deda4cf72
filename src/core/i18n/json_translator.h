#pragma once

#include <QJsonObject>
#include <QReadWriteLock>
#include <QTranslator>

namespace vesk {

// Serves translation keys from one language's JSON file to Qt's translation machinery, so
// that QML's qsTrId("a.b.c") resolves the dotted key and the engine re-evaluates those
// bindings on a language change. A key the file lacks yields nothing, and qsTrId then shows
// the key itself. Qt asks an installed translator from any thread (a worker's file error text
// is translated where it happens), while a language change replaces the texts on the GUI
// thread: the texts are read and replaced under a lock.
class JsonTranslator : public QTranslator
{
public:
    explicit JsonTranslator(QObject *parent = nullptr) : QTranslator(parent) {}
    ~JsonTranslator() override;

    void setTexts(QJsonObject texts);
    // The text at a dotted path of nested objects; a null string when missing.
    QString lookup(const QString &key) const;

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override;

private:
    QJsonObject texts() const;

    mutable QReadWriteLock lock_;
    QJsonObject texts_;
};

} // namespace vesk
