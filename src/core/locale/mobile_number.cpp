#include "mobile_number.h"

#include <QRegularExpression>

namespace vesk {

bool isMobileNumber(const QString &phone)
{
    // Without UseUnicodePropertiesOption, \d matches the ASCII digits only.
    static const QRegularExpression spacesAndDashes(QStringLiteral(R"([\s-])"));
    static const QRegularExpression mobile(QStringLiteral(R"(^(?:0)?9\d{9}$)"));
    QString compact = phone;
    compact.remove(spacesAndDashes);
    return mobile.match(compact).hasMatch();
}

} // namespace vesk
