#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace vesk {

class AppLogger;

// The open and save dialogs' shared rules. Where the platform has no dialog of its own, Qt
// Quick's drawn one stands in, and Qt 6.4 crashes in open() when that one's document cannot be
// built (a QML module behind it missing): its helper is made with no dialog inside and is read
// at once. AppFileDialog asks canOpen() first and shows an error instead.
class AppFileDialogs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The document of Qt Quick's drawn file dialog (the style's variant is picked by the
    // engine's file selector, as for the dialog itself).
    static constexpr auto kDrawnFileDialog =
        "qrc:/qt-project.org/imports/QtQuick/Dialogs/quickimpl/qml/FileDialog.qml";

    AppFileDialogs(QQmlEngine *engine, std::shared_ptr<AppLogger> logger,
                   QUrl drawnDialog = QUrl(QString::fromLatin1(kDrawnFileDialog)),
                   QObject *parent = nullptr);
    static AppFileDialogs *create(QQmlEngine *engine, QJSEngine *);

    // The user's home folder, where every dialog starts.
    Q_INVOKABLE static QUrl startFolder();
    // One filter "<label> (*.png *.PNG ...)" for the extensions (without dots, any case), or
    // none for any file. The drawn dialog filters only by a filter of that shape and compares
    // names with their case, so both cases are listed.
    Q_INVOKABLE static QStringList nameFilters(const QString &label, const QStringList &extensions);
    // Whether Qt Quick's drawn dialog stands in for one of the platform's own.
    Q_INVOKABLE static bool isDrawn();
    // Whether a dialog can be shown at all; the answer of the first call is kept, and a "no"
    // is logged with the reason.
    Q_INVOKABLE bool canOpen();

private:
    QQmlEngine *engine_;
    std::shared_ptr<AppLogger> logger_;
    QUrl drawnDialog_;
    std::optional<bool> canOpen_;
};

} // namespace vesk
