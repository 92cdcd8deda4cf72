/*
 * Makes the demo media in memory: two fixed pictures are registered with the server once, while
 * attachments are generated for each request from its path and query alone. An attachment request
 * is first checked for a forced error, then gets its body, and is then answered in one write or in
 * timed pieces. The slow answer outlives the call that started it, so its responder, body and
 * offset belong to the timer's callback and go away with the timer.
 */
#include "devserver/media_files.h"
#include "devserver/dev_server.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QHttpServerResponder>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

namespace vesk::dev {

namespace {

// A person on a blue-to-orange ground, so that a loaded picture is easy to tell from the
// letter avatars.
constexpr const char *kDemoAvatarPng =
    "iVBORw0KGgoAAAANSUhEUgAAADAAAAAwCAIAAADYYG7QAAACZElEQVR42s3Y/2tPURzH8dffQ5IkiTWsMaxhDWtYw9"
    "oa1rBmrY1zz7nfzv1gDWtYw9oa1rCGNaxhrPmSJEmStD/C7/xw6nb72OfjnHO/1vMPeHS757zfHawg71eSt6vI4mqy"
    "sIa8WUvm15FX68mLDWRuozFbYjwvNZ5uMWbKjOly48l241GFMbXTmKykD6vo/T10opqO19B7++mdWjpWR0cPsZF6Nt"
    "zAbh9lNxvZUBMbbGY3Wti1E2yg1exvM6+eNi+3m30dZm+neanLvNBt5s5ZnFgutWzTsmyLIVMax6LIlIZbBJnS5Kzz"
    "yJTmotWDTGl67W5kStNndyFTmit2JzKl6bfPIlOaAbsDYTR/fi8tm7bmut0OPU0hSjANzaB9BjFpRKqaIfsU4tOIlD"
    "S3nDZE9d8USkkz7LQiVo1IXjPinITSCdcDyWtGneNQum/0QPKaMacFcWtEkpq7TjPk7+IwIEnNuNME+ckQBiSpmXAa"
    "oTSn4tY8cI5BaWrqgeQ1k+4RKM1wPZC8ZsptgOpGEavmsVsPjf0mPs20exh621ZMmhn3ILR3vzg0z9w6hNxEQ56pPM"
    "2sW4vIv00wVc2cewBKGr1jL695yfchwr+4eDKaeV6DZDSi/2pe82okphEV1yzwvSiiiZYSrJBmke9GYt8mWCHNO16F"
    "5DWiZTUfeCVS0Yj+1Xzku5CWRpSn+cR3IKrbT688zWevAilqREHNF28btOdUVAU1X71y5M3w5EFBzTevDOlqRL7mu7"
    "cVwf0mLZCv+eFtRvFtK5l8zU+vFMH3m7RAvuaXV4Lga1JaIF+zlNv0FxqtXB3YfWWRAAAAAElFTkSuQmCC";

// A workspace logo: a rounded square with a check mark.
constexpr const char *kDemoLogoSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)"
    R"(<rect x="2" y="2" width="20" height="20" rx="6" fill="#2A7FC9"/>)"
    R"(<path d="M7 12.5l3.2 3.2L17 9" fill="none" stroke="#FFFFFF" stroke-width="2.4" )"
    R"(stroke-linecap="round" stroke-linejoin="round"/></svg>)";

// Takes the colours from a hash of the name, so one name gives the same colours at every size and
// on every run. The shapes are placed by fractions of the size, and 64 x 40 and 640 x 400 share
// one ratio, so a thumbnail looks like its full picture scaled down.
QByteArray picture(const QString &name, QSize size)
{
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    // The casts matter because char can be signed: a byte of 200 would read as -56 and give a
    // negative channel. As unsigned it gives 100 + 60 = 160, and the divisions and offsets keep
    // each channel within 0 to 255.
    gradient.setColorAt(0, QColor(quint8(hash[0]) / 2, quint8(hash[1]) / 2 + 60, 200));
    gradient.setColorAt(1, QColor(240, quint8(hash[2]) / 2 + 80, quint8(hash[3]) / 3));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(QColor(255, 255, 255, 180), size.width() / 40.0));
    painter.drawEllipse(QPointF(size.width() * 0.35, size.height() * 0.45), size.height() * 0.22,
                        size.height() * 0.22);
    // Drawing has to be finished before the image is encoded below.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void serveAttachment(QHttpServerResponder &&responder, QTcpSocket *socket, const QString &path,
                     const QUrlQuery &query, QObject *context)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    // A missing or non-numeric status converts to 0 and forces no error. With "fail=1" alone the
    // answer is 500, with "fail=1&status=503" it is 503, and "status=200" alone is served
    // normally.
    const int status = query.queryItemValue(QStringLiteral("status")).toInt();
    if (query.queryItemValue(QStringLiteral("fail")) == QLatin1String("1") || status >= 400) {
        responder.write(QByteArray(R"({"detail":"Server error."})"), "application/json",
                        QHttpServerResponder::StatusCode(status >= 400 ? status : 500));
        return;
    }
    QByteArray body;
    QByteArray type = "image/png";
    const bool pictureName = name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ||
                             name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
    // The thumbnail wins when both flags are given, and either flag yields a PNG whatever the
    // name's extension is.
    if (query.queryItemValue(QStringLiteral("thumb")) == QLatin1String("1")) {
        body = picture(name, QSize(64, 40));
    } else if (query.queryItemValue(QStringLiteral("inline")) == QLatin1String("1") ||
               pictureName) {
        body = picture(name, QSize(640, 400));
    } else {
        bool ok = false;
        qint64 size = query.queryItemValue(QStringLiteral("size")).toLongLong(&ok);
        // Only a missing, unreadable or negative size falls back; "size=0" is kept and gives an
        // empty file.
        if (!ok || size < 0)
            size = 2048;
        body.resize(size);
        for (qint64 i = 0; i < size; ++i)
            body[i] = char('a' + i % 26);
        type = "application/octet-stream";
    }
    if (query.queryItemValue(QStringLiteral("slow")) != QLatin1String("1")) {
        responder.write(body, type);
        return;
    }
    // The responder can only be moved, so it is shared to let the callback hold it after this
    // function returns. Status line, headers and body must then go out in this order.
    auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
    held->writeStatusLine();
    held->writeHeaders(
        {{"Content-Type", type}, {"Content-Length", QByteArray::number(body.size())}});
    constexpr qint64 kPieces = 16;
    // Rounds up so that 16 pieces are enough: 2048 bytes go as 16 pieces of 128, 100 bytes as 14
    // of 7 and a last one of 2.
    const qint64 piece = std::max<qint64>(1, (body.size() + kPieces - 1) / kPieces);
    auto *timer = new QTimer(context);
    timer->setInterval(40);
    auto offset = std::make_shared<qint64>(0);
    // Becomes null when the socket is deleted, so a later tick can test it without touching freed
    // memory.
    const QPointer<QTcpSocket> guard(socket);
    QObject::connect(timer, &QTimer::timeout, timer, [held, body, piece, offset, timer, guard] {
        // A client that went away (a cancelled download) ends the writes.
        if (!guard || guard->state() != QAbstractSocket::ConnectedState || *offset >= body.size()) {
            // Deferred because this runs inside the timer's own signal. Deleting the timer
            // releases the callback and with it the responder; after a full send this happens one
            // tick after the last piece.
            timer->deleteLater();
            return;
        }
        const qint64 n = std::min(piece, body.size() - *offset);
        held->writeBody(body.constData() + *offset, n);
        *offset += n;
    });
    timer->start();
}

void addMediaFiles(DevServer &server)
{
    server.serveMedia(QStringLiteral("/media/avatars/demo.png"),
                      QByteArray::fromBase64(kDemoAvatarPng), "image/png");
    server.serveMedia(QStringLiteral("/media/logos/demo.svg"), QByteArray(kDemoLogoSvg),
                      "image/svg+xml");
}

} // namespace vesk::dev
