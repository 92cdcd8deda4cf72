#pragma once

#include <QJsonDocument>
#include <QJsonObject>

namespace vesk::test {

// The object a JSON text holds; empty when the text is not an object.
inline QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace vesk::test
