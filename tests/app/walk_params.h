#pragma once

#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace vesk::test {

// One run of a walk that is repeated per language, window size and theme.
struct Walk
{
    const char *language;
    QSize size;
    bool dark;
};

// The screenshots' prefix of a run: "fa_1366x768_light_".
inline QString walkPrefix(const Walk &walk)
{
    return QStringLiteral("%1_%2x%3_%4_")
        .arg(QLatin1String(walk.language))
        .arg(walk.size.width())
        .arg(walk.size.height())
        .arg(walk.dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

// The test name of a run: "fa_1366_light".
inline std::string walkName(const ::testing::TestParamInfo<Walk> &info)
{
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(info.param.language))
        .arg(info.param.size.width())
        .arg(info.param.dark ? QStringLiteral("dark") : QStringLiteral("light"))
        .toStdString();
}

} // namespace vesk::test
