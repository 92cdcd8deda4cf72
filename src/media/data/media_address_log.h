#pragma once

#include <QString>

namespace vesk {

// A media address as a debug line may show it: scheme, host, port and path, without the user
// part, the query or the fragment, where signed addresses carry their tokens. A data address
// is shown by its kind only; a text that is no address is kept as it is.
QString mediaAddressForLog(const QString &address);

} // namespace vesk
