#pragma once

class QNetworkAccessManager;

namespace vesk {

// A network access manager runs its HTTP work on a thread of its own, which Qt hands its
// events through the application object: that thread must be gone before the application
// object is destroyed, or an event arriving meanwhile (a kept-alive connection closing) reaches
// a half-destroyed application. A manager that lives as long as the process (the session's
// transport, the image cache, the crash reporter) ends its thread when the application quits;
// a request made later starts a new one.
void endNetworkThreadAtQuit(QNetworkAccessManager *manager);

} // namespace vesk
