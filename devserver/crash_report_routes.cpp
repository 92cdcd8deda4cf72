/*
 * Takes crash events over HTTP, checking the key header first and the event id second, and echoes
 * the id without storing the event.
 */
#include "devserver/crash_report_routes.h"

#include "devserver/dev_server.h"

#include <QRegularExpression>

namespace vesk::dev {

void addCrashReportRoutes(DevServer &server)
{
    server.route(
        QStringLiteral("POST"), QStringLiteral("crash-reports/<project>/events/"),
        [](const DevRequest &request) {
            // Built once and reused. A missing header reads as empty and gets the 401 too.
            static const QRegularExpression key(QStringLiteral("^[0-9a-f]{32}$"));
            if (!key.match(QString::fromLatin1(request.header("X-Crash-Report-Key"))).hasMatch())
                return DevResponse::error(401, QStringLiteral("unknown project key"));
            // A body that isn't a JSON object reads as an empty one, so it ends in the 400 below.
            const QJsonObject event = request.json();
            const QString id = event.value(QStringLiteral("event_id")).toString();
            if (id.isEmpty())
                return DevResponse::error(400, QStringLiteral("event_id missing"));
            return DevResponse::json(QJsonObject{{QStringLiteral("id"), id}});
        });
}

} // namespace vesk::dev
