#pragma once

#include "file_opener.h"

namespace vesk {

// Windows: ShellExecuteW with the "open" verb, and explorer.exe started directly with
// "/select,"; Linux: the desktop's default application through QDesktopServices, and the
// containing folder for revealing.
class DesktopFileOpener : public FileOpener
{
public:
    bool open(const QString &path) override;
    bool reveal(const QString &path) override;
};

} // namespace vesk
