#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrlQuery>

#include <optional>

namespace vesk::dev {

// The stand-in release service, on a base address of its own: answers the release check as
// the chosen mode says and serves the release's installer under "/storage/releases/".
class DevReleaseService : public QAbstractHttpServer
{
    Q_OBJECT

public:
    enum class Mode
    {
        allowed,
        updateAvailable,
        forcedUpdate,
        maintenance
    };

    static constexpr auto kCheckPath = "/api/v1/morvantel/vesk/releases/check/";
    static constexpr auto kInstallerPath = "/storage/releases/Vesk-Setup-0.1.3-x64.exe";
    static constexpr auto kMaintenanceMessage = "Back at 14:00 after a database upgrade.";

    explicit DevReleaseService(QObject *parent = nullptr);

    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 listenLocal(quint16 port = 0);
    // "http://127.0.0.1:<port>"
    QString baseAddress() const;

    void setMode(Mode mode) { mode_ = mode; }
    // "allowed", "update", "forced" or "maintenance"; none for anything else.
    static std::optional<Mode> parseMode(const QString &text);
    // Whether the published checksum is the installer's own.
    void setChecksumMatches(bool matches) { checksumMatches_ = matches; }
    // The check answers after this delay.
    void setCheckDelayMs(int delayMs) { checkDelayMs_ = delayMs; }
    // The installer arrives in pieces, one every this many milliseconds (0: at once), with or
    // without a Content-Length.
    void setInstallerPacing(int pieceDelayMs, bool announceLength = true);
    // The next check gets this reply instead of the mode's answer.
    void scriptCheck(int status, QByteArray body, QByteArray contentType = "application/json");

    QJsonObject checkAnswer() const;
    QByteArray installer() const;
    QString installerAddress() const;
    int checkCount() const { return checks_; }
    int installerRequests() const { return installerRequests_; }
    QUrlQuery lastCheckQuery() const { return lastQuery_; }
    bool lastInstallerHadAuthorization() const { return installerAuthorized_; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void sendInstaller(QTcpSocket *socket);

    quint16 port_ = 0;
    Mode mode_ = Mode::allowed;
    bool checksumMatches_ = true;
    int checkDelayMs_ = 0;
    int pieceDelayMs_ = 0;
    bool announceLength_ = true;
    struct Scripted
    {
        int status;
        QByteArray body;
        QByteArray contentType;
    };
    std::optional<Scripted> scripted_;
    int checks_ = 0;
    int installerRequests_ = 0;
    bool installerAuthorized_ = false;
    QUrlQuery lastQuery_;
};

} // namespace vesk::dev
