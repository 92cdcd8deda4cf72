#pragma once

#include <QColor>
#include <QString>

namespace vesk {

class AppColors;

// What the shell adds to core's module catalogue: the colour a module is marked with and which
// locations belong to a module page.
namespace ShellModules {

// "ai" primary, "chat" info, "tasks" success, "cloud" warning, "notes" accent; anything else,
// mail included, the text colour.
QColor accentColor(const AppColors &colors, const QString &moduleId);

// True when the location contains the path of a module page ("/tasks", "/chat", "/cloud",
// "/notes" or "/ai").
bool isModuleLocation(const QString &location);

} // namespace ShellModules

} // namespace vesk
