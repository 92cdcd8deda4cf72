#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <functional>

namespace vesk {

class ShellGuards;

// One row of the compact bar's tools panel.
struct MobileNavToolRow
{
    Q_GADGET
    QML_VALUE_TYPE(mobileNavToolRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString labelKey MEMBER labelKey CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString activeIcon MEMBER activeIcon CONSTANT)
    Q_PROPERTY(QString route MEMBER route CONSTANT)
    Q_PROPERTY(bool comingSoon MEMBER comingSoon CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)
    Q_PROPERTY(int accentRole MEMBER accentRole CONSTANT)

public:
    QString id;
    QString labelKey;
    QString icon;
    QString activeIcon;
    QString route;
    bool comingSoon = false;
    bool selected = false;
    int accentRole = 0;
};

// The bottom bar of a narrow window: whether its tools panel is open and which module its tools
// button stands for (the module of the location, else the last one chosen in the panel), and
// what its items and panel rows show and do. One per window, so a bar made again keeps the last
// chosen module.
class MobileNavState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window, made by its start")
    Q_PROPERTY(bool isToolsOpen READ isToolsOpen NOTIFY changed)
    Q_PROPERTY(QString activeToolModule READ activeToolModule NOTIFY changed)

public:
    // Which primary item a location selects.
    enum PrimaryItem
    {
        NoItem = -1,
        Home = 0,
        Assistant = 1,
        Search = 2,
        Profile = 3
    };
    Q_ENUM(PrimaryItem)

    MobileNavState(ShellGuards &guards, std::function<void(const QString &)> navigate,
                   QObject *parent = nullptr);

    bool isToolsOpen() const { return toolsOpen_; }
    QString activeToolModule() const { return activeToolModule_; }

    Q_INVOKABLE void setToolsOpen(bool open);
    Q_INVOKABLE void toggleTools() { setToolsOpen(!toolsOpen_); }
    Q_INVOKABLE void closeTools();
    // The module of a module location becomes the tools button's, unless it is coming soon.
    Q_INVOKABLE void syncFromLocation(const QString &location);

    static bool isModuleRouteActive(const QString &location);
    // The tools button's module: "ai" on an assistant page, else the last chosen one.
    Q_INVOKABLE QString toolModuleOf(const QString &location) const;
    Q_INVOKABLE QString toolsIcon(const QString &location) const;
    // A ColorRole::Role; -1: the text colour.
    Q_INVOKABLE int toolAccentRole(const QString &location) const;
    Q_INVOKABLE bool moduleRouteActive(const QString &location) const
    {
        return isModuleRouteActive(location);
    }
    Q_INVOKABLE int selectedPrimary(const QString &location) const;

    static QList<MobileNavToolRow> toolRowList(const QString &location,
                                               const QString &selectedProjectId);
    Q_INVOKABLE QVariantList toolRows(const QString &location,
                                      const QString &selectedProjectId) const;

    // A primary item: home, assistant and search are coming soon, profile opens "/profile".
    Q_INVOKABLE void tapPrimary(int item);
    // A panel row: closes the panel, then opens the row's route or says it is coming soon.
    Q_INVOKABLE void tapToolRow(const QString &id, const QString &location,
                                const QString &selectedProjectId);

Q_SIGNALS:
    void changed();

private:
    ShellGuards &guards_;
    std::function<void(const QString &)> navigate_;
    bool toolsOpen_ = false;
    QString activeToolModule_;
};

} // namespace vesk
