#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// A workspace's current plan, its subscription and its use of the plan's limits, read from the
// "plan", "subscription" and "usage" maps of the answer (usage falls back on the answer itself).
struct WorkspacePlanInfo
{
    QString planCode = QStringLiteral("base");
    QString planName;
    QString monthlyPrice = QStringLiteral("0");
    QString status = QStringLiteral("active");
    bool isTrial = false;
    std::optional<QDateTime> trialEndsAt;
    std::optional<QDateTime> currentPeriodEnd;
    std::optional<QDateTime> periodStart;
    bool cancelAtPeriodEnd = false;
    qint64 projectCount = 0;
    std::optional<qint64> maxProjects;
    qint64 projectLimit = 5;
    qint64 memberCount = 1;
    std::optional<qint64> maxMembers;
    qint64 memberLimit = 3;
    double storageMb = 0;
    std::optional<double> maxStorageMb;
    std::optional<double> storagePercent;
    double usedStorageGb = 0;
    double totalStorageGb = 5;
    qint64 tokenUsage = 0;
    std::optional<qint64> maxTokens;
    qint64 tokenLimit = 0;
    std::optional<double> tokenPercent;
    qint64 dailyTokenUsage = 0;
    qint64 dailyTokenGrant = 0;
    std::optional<double> dailyTokenPercent;

    // baseTierTitle: the caption of the base tier in the active language, which stands in for
    // a missing or generic plan name. Throws JsonTypeError when a text or boolean key holds
    // another kind; counters and sizes never fail.
    static WorkspacePlanInfo fromJson(const QJsonObject &json, const QString &baseTierTitle);

    friend bool operator==(const WorkspacePlanInfo &, const WorkspacePlanInfo &) = default;
};

} // namespace vesk
