#pragma once

#include <QString>

namespace vesk {

// Hands a downloaded file to the desktop: open it with its default program, or show it in
// the file manager. Never through a shell, so that no character of a file name is ever read
// as a command. Tests put a recording fake in its place.
class FileOpener
{
public:
    virtual ~FileOpener() = default;
    // Whether the file was handed over.
    virtual bool open(const QString &path) = 0;
    virtual bool reveal(const QString &path) = 0;
};

} // namespace vesk
