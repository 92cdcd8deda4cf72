/*
 * Draws the tray with a QSystemTrayIcon and a QMenu. The icon is made by whichever of setIcon,
 * setToolTip or setMenu needs it first, and it becomes visible once setIcon has loaded a picture.
 * Entries are turned into menu actions recursively, and a triggered action reports its entry's key
 * through onEntryClicked. The icon does not own its context menu, so both are held here and
 * released in a fixed order.
 */
#include "tray_facility.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace vesk {

namespace {

class SystemTrayFacility : public TrayFacility
{
public:
    ~SystemTrayFacility() override { destroy(); }

    bool isAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    bool setIcon(const QString &path) override
    {
        // Loaded as a pixmap because a null pixmap shows that the file could not be read. The
        // check comes before ensureIcon(), so a bad picture makes no icon.
        const QPixmap picture(path);
        if (picture.isNull())
            return false;
        ensureIcon()->setIcon(QIcon(picture));
        icon_->show();
        return true;
    }

    void setToolTip(const QString &text) override { ensureIcon()->setToolTip(text); }

    void setMenu(const QList<TrayMenuEntry> &entries) override
    {
        // The new menu is filled and attached before the old one is released, so the icon does not
        // point at a deleted menu in between.
        auto menu = std::make_unique<QMenu>();
        fill(menu.get(), entries);
        ensureIcon()->setContextMenu(menu.get());
        menu_ = std::move(menu);
    }

    void popUpMenu() override
    {
        if (menu_)
            menu_->popup(QCursor::pos());
    }

    void destroy() override
    {
        // The icon goes before the menu it points to. A second call finds both empty and does
        // nothing, which lets the destructor call this again.
        if (icon_) {
            icon_->hide();
            icon_.reset();
        }
        menu_.reset();
    }

private:
    QSystemTrayIcon *ensureIcon()
    {
        if (!icon_) {
            icon_ = std::make_unique<QSystemTrayIcon>();
            // The handler captures this object without a context object. That holds because the
            // icon, and with it the connection, is owned here and ends no later.
            QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                             [this](QSystemTrayIcon::ActivationReason reason) {
                                 // The context menu opens by itself on a right click.
                                 if (reason == QSystemTrayIcon::Trigger && onClick)
                                     onClick();
                             });
        }
        return icon_.get();
    }

    void fill(QMenu *menu, const QList<TrayMenuEntry> &entries)
    {
        for (const TrayMenuEntry &entry : entries) {
            switch (entry.kind) {
            case TrayMenuEntry::Separator:
                menu->addSeparator();
                break;
            case TrayMenuEntry::Submenu:
                // A submenu made by addMenu belongs to its parent, so releasing the top menu frees
                // the whole tree. The submenu's own key is not used.
                fill(menu->addMenu(entry.label), entry.children);
                break;
            case TrayMenuEntry::Normal:
            case TrayMenuEntry::Checkbox: {
                QAction *action = menu->addAction(entry.label);
                action->setCheckable(entry.kind == TrayMenuEntry::Checkbox);
                action->setChecked(entry.checked);
                // Copied for the handler, since the list of entries may be gone by the time of the
                // click.
                const QString key = entry.key;
                QObject::connect(action, &QAction::triggered, [this, key] {
                    if (onEntryClicked)
                        onEntryClicked(key);
                });
                break;
            }
            }
        }
    }

    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<QMenu> menu_;
};

} // namespace

std::unique_ptr<TrayFacility> TrayFacility::system()
{
    return std::make_unique<SystemTrayFacility>();
}

} // namespace vesk
