#include "devserver/media_files.h"
#include "devserver/dev_server.h"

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

} // namespace

void addMediaFiles(DevServer &server)
{
    server.serveMedia(QStringLiteral("/media/avatars/demo.png"),
                      QByteArray::fromBase64(kDemoAvatarPng), "image/png");
    server.serveMedia(QStringLiteral("/media/logos/demo.svg"), QByteArray(kDemoLogoSvg),
                      "image/svg+xml");
}

} // namespace vesk::dev
