#pragma once

#include <QObject>
#include <QPalette>

namespace vesk {

// Whether the platform asks for dark colours. Qt 6.4 has no colour-scheme query (that arrives
// in 6.5), but the platform theme hands the application a palette that follows the system's
// light or dark setting where the platform has one (the Windows theme, the desktop portals and
// GTK themes on Linux), and re-sends it when the setting changes. Without such a setting the
// palette is Qt's light default, so "system" means light there.
class SystemColorScheme : public QObject
{
    Q_OBJECT

public:
    explicit SystemColorScheme(QObject *parent = nullptr);

    bool prefersDark() const { return dark_; }

    // A palette is dark when its window text is lighter than its window.
    static bool isDark(const QPalette &palette);

Q_SIGNALS:
    void prefersDarkChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void recheck();

    bool dark_ = false;
};

} // namespace vesk
