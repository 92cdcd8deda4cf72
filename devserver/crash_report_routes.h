#pragma once

namespace vesk::dev {

class DevServer;

// The crash-reporting service's intake, so that the client's reports can be checked over
// real sockets: "crash-reports/<project>/events/" accepts one JSON event per request.
void addCrashReportRoutes(DevServer &server);

} // namespace vesk::dev
