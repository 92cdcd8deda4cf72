#pragma once

#include <QString>

namespace vesk {

// Gives the record readers of every module what they cannot reach themselves: media paths are
// completed with the backend address, icon names take the kit's names and colours are read
// as the kit reads them. Called once per process, before any record is read.
void wireRecordReadHooks(const QString &backendAddress);

} // namespace vesk
