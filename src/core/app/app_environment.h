#pragma once

#include <QString>

namespace vesk {

enum class EnvironmentType
{
    production
};

inline QString environmentTypeName(EnvironmentType type)
{
    switch (type) {
    case EnvironmentType::production:
        return QStringLiteral("production");
    }
    return QStringLiteral("production");
}

// The start-up environment, built once by the entry point.
struct AppEnvironment
{
    EnvironmentType type = EnvironmentType::production;
    QString appName = QStringLiteral("Vesk");
    // Tests run without crash reporting: nothing is forwarded to it.
    bool isTest = false;
};

// The toolkit's test mode: no single-instance claim, no timers or native side effects.
bool isTestMode();

} // namespace vesk
