/*
 * Turns design asset paths and loose icon names into addresses the screen can load. iconFiles maps
 * a design path to a file of the shipped set; image builds an address for AppIconProvider from it,
 * and urlFor one for the bare resource. normalizeIconName reduces a loose name to one word of a
 * fixed list, from which iconAssetForName and itemIconAsset choose a design path, while
 * fileTypeIconAsset chooses one from a file's name or kind. A path chosen that way shows a picture
 * only if iconFiles knows it, so the tables have to be changed together.
 */
#include "app_icons.h"

#include "app_icon_provider.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrlQuery>

#include <utility>

namespace vesk {

namespace {

// Design asset path -> file of the shipped set. Bold design icons are the set's filled
// weight, outline icons its regular weight.
const QHash<QString, QString> &iconFiles()
{
    // The values carry no ".svg", because AppIconProvider::render and urlFor add it, and they may
    // name a subfolder, as "flags/ir" does. Keys are compared exactly: "pin_outline.svg" and
    // "pin-outline.svg" need an entry each. Where a path is listed more than once the last entry
    // wins, so all entries for one path must be changed alike. Several design icons may share one
    // file.
    static const QHash<QString, QString> files{
        {"assets/icons/common/widget_4_bold.svg", "squares-four-fill"},
        {"assets/icons/common/pc_bold.svg", "desktop-tower-fill"},
        {"assets/icons/modules/stars_2_bold.svg", "sparkle-fill"},
        {"assets/icons/modules/clipboard_check_bold.svg", "clipboard-text-fill"},
        {"assets/icons/modules/cloud_bold.svg", "cloud-fill"},
        {"assets/icons/common/calendar_bold.svg", "calendar-blank-fill"},
        {"assets/icons/common/star_5_bold.svg", "star-fill"},
        {"assets/icons/common/home_bold.svg", "house-fill"},
        {"assets/icons/modules/message_bold.svg", "chat-text-fill"},
        {"assets/icons/modules/circle_messages_3_bold.svg", "chats-circle-fill"},
        {"assets/icons/common/activity_bold.svg", "pulse-fill"},
        {"assets/icons/common/bulleted_list_bold.svg", "list-bullets-fill"},
        {"assets/icons/common/thumb_like_bold.svg", "thumbs-up-fill"},
        {"assets/icons/common/document_zip_bold.svg", "file-zip-fill"},
        {"assets/icons/common/document_pdf_bold.svg", "file-pdf-fill"},
        {"assets/icons/common/microsoft_word_bold.svg", "file-doc-fill"},
        {"assets/icons/common/microsoft_excel_bold.svg", "file-xls-fill"},
        {"assets/icons/common/microsoft_powerpoint_bold.svg", "file-ppt-fill"},
        {"assets/icons/common/check_circle_outline.svg", "check-circle"},
        {"assets/icons/common/magic_wand_outline.svg", "magic-wand"},
        {"assets/icons/common/corner_right_up_outline.svg", "arrow-bend-right-up"},
        {"assets/icons/common/seen_checkmark_outline.svg", "checks"},
        {"assets/icons/common/reply_share_left_outline.svg", "arrow-bend-up-left"},
        {"assets/icons/common/wallet_bold.svg", "wallet-fill"},
        {"assets/icons/common/users_bold.svg", "users-fill"},
        {"assets/icons/common/ticket_star_bold.svg", "ticket-fill"},
        {"assets/icons/common/speaker_megaphone_bold.svg", "megaphone-fill"},
        // Drawn for the chat's channel filter: the set ships this one filled only.
        {"assets/icons/common/speaker_megaphone_outline.svg", "megaphone-line"},
        {"assets/icons/common/setting_bold.svg", "gear-fill"},
        {"assets/icons/common/user_circle_bold.svg", "user-circle-fill"},
        {"assets/icons/common/sun_bold.svg", "sun-fill"},
        {"assets/icons/common/moon_bold.svg", "moon-fill"},
        {"assets/icons/common/imac_bold.svg", "desktop-fill"},
        {"assets/icons/common/image_2_bold.svg", "image-fill"},
        {"assets/icons/common/video_bold.svg", "video-camera-fill"},
        {"assets/icons/common/pin-bold.svg", "push-pin-fill"},
        {"assets/icons/common/grid_interface_bold.svg", "grid-four-fill"},
        {"assets/icons/common/copy_1_bold.svg", "copy-fill"},
        {"assets/icons/common/user_bold.svg", "user-fill"},
        {"assets/icons/common/folder_file_bold.svg", "folder-fill"},
        {"assets/icons/common/folder_file_outline.svg", "folder"},
        {"assets/icons/common/refresh_right_outline.svg", "arrow-clockwise"},
        {"assets/icons/common/update_left_outline.svg", "arrow-counter-clockwise"},
        {"assets/icons/common/error_triangle_outline.svg", "warning"},
        {"assets/icons/common/arrow_left_outline.svg", "arrow-left"},
        {"assets/icons/common/arrow_right_outline.svg", "arrow-right"},
        {"assets/icons/common/calendar_outline.svg", "calendar-blank"},
        {"assets/icons/common/info_square_outline.svg", "info"},
        {"assets/icons/common/checkmark_outline.svg", "check"},
        {"assets/icons/common/close_remove_outline.svg", "x"},
        {"assets/icons/common/share_outline.svg", "share-network"},
        {"assets/icons/common/delete_outline.svg", "trash"},
        {"assets/icons/common/circle_message_2_line_outline.svg", "chat-circle-text"},
        {"assets/icons/common/link_outline.svg", "link"},
        {"assets/icons/common/enlarge_outline.svg", "arrows-out-simple"},
        {"assets/icons/common/shrink_outline.svg", "arrows-in-simple"},
        {"assets/icons/common/plus_outline.svg", "plus"},
        {"assets/icons/common/plus_4_outline.svg", "plus"},
        {"assets/icons/common/more_horizontal_outline.svg", "dots-three"},
        {"assets/icons/common/search_outline.svg", "magnifying-glass"},
        {"assets/icons/common/minus_outline.svg", "minus"},
        {"assets/icons/common/arrow_up_2_outline.svg", "caret-up"},
        {"assets/icons/common/arrow_down_2_outline.svg", "caret-down"},
        {"assets/icons/common/arrow_left_2_outline.svg", "caret-left"},
        {"assets/icons/common/arrow_right_2_outline.svg", "caret-right"},
        {"assets/icons/common/microphone_outline.svg", "microphone"},
        {"assets/icons/common/danger_circle_outline.svg", "warning-circle"},
        {"assets/icons/common/call_phone_outline.svg", "phone"},
        {"assets/icons/common/pencil_outline.svg", "pencil-simple"},
        {"assets/icons/common/path_outline.svg", "folder"},
        {"assets/icons/common/two_way_direction_outline.svg", "squares-four"},
        {"assets/icons/common/timer_outline.svg", "timer"},
        {"assets/icons/common/user_outline.svg", "user"},
        {"assets/icons/common/id_badge_outline.svg", "identification-badge"},
        {"assets/icons/common/mention_outline.svg", "at"},
        {"assets/icons/common/ticket_star_outline.svg", "ticket"},
        {"assets/icons/common/users_outline.svg", "users"},
        {"assets/icons/common/user_circle_outline.svg", "user-circle"},
        {"assets/icons/common/edit_square_outline.svg", "note-pencil"},
        {"assets/icons/common/arrow_down_2_outline.svg", "caret-down"},
        {"assets/icons/common/arrow_left_2_outline.svg", "caret-left"},
        {"assets/icons/common/arrow_right_2_outline.svg", "caret-right"},
        {"assets/icons/common/sidebar_outline.svg", "sidebar-simple"},
        // The product's mark, drawn for the kit in one colour so that it can be tinted.
        {"assets/logos/vesk_logo.svg", "vesk-logo"},
        {"assets/icons/modules/stars_2_outline.svg", "sparkle"},
        {"assets/icons/modules/circle_messages_3_outline.svg", "chats-circle"},
        {"assets/icons/modules/clipboard_check_outline.svg", "clipboard-text"},
        // The set has the pulse in its filled weight only; the history's clock stands in.
        {"assets/icons/common/activity_outline.svg", "clock-counter-clockwise"},
        {"assets/icons/modules/message_outline.svg", "chat-text"},
        {"assets/icons/modules/cloud_outline.svg", "cloud"},
        {"assets/icons/common/sun_outline.svg", "sun"},
        {"assets/icons/common/moon_outline.svg", "moon"},
        {"assets/icons/common/imac_outline.svg", "desktop"},
        {"assets/icons/common/earth_outline.svg", "globe"},
        {"assets/icons/common/tablet_outline.svg", "device-tablet"},
        {"assets/icons/common/iphone_outline.svg", "device-mobile"},
        {"assets/icons/common/monitor_display_stand_2_outline.svg", "monitor"},
        {"assets/icons/common/female_outline.svg", "gender-female"},
        {"assets/icons/common/male_outline.svg", "gender-male"},
        {"assets/icons/common/man_woman_outline.svg", "gender-intersex"},
        {"assets/icons/common/lock_bold.svg", "lock-fill"},
        {"assets/icons/common/pen_outline.svg", "pen"},
        {"assets/icons/common/painting_palette_outline.svg", "palette"},
        {"assets/icons/common/pc_outline.svg", "desktop-tower"},
        {"assets/icons/common/ringtone_2_outline.svg", "bell-ringing"},
        {"assets/icons/common/command_outline.svg", "command"},
        {"assets/icons/common/cloud_refresh_outline.svg", "cloud-arrow-down"},
        {"assets/icons/common/web_page_plus_add_outline.svg", "app-window"},
        {"assets/icons/common/setting_outline.svg", "gear"},
        {"assets/icons/common/arrow_left_2_outline.svg", "caret-left"},
        {"assets/icons/common/arrow_right_2_outline.svg", "caret-right"},
        {"assets/icons/common/devices_outline.svg", "devices"},
        {"assets/icons/common/logout_outline.svg", "sign-out"},
        {"assets/icons/common/pin_outline.svg", "push-pin"},
        {"assets/icons/common/pin-outline.svg", "push-pin"},
        {"assets/icons/common/grid_interface_outline.svg", "squares-four"},
        {"assets/icons/common/bulleted_list_outline.svg", "list-bullets-fill"},
        {"assets/icons/common/document_zip_outline.svg", "file-zip-fill"},
        {"assets/icons/common/attach_outline.svg", "file"},
        {"assets/icons/common/star_5_outline.svg", "star"},
        {"assets/icons/common/wallet_outline.svg", "wallet"},
        {"assets/icons/common/image_2_outline.svg", "image"},
        {"assets/icons/common/home_outline.svg", "house"},
        {"assets/icons/common/widget_4_outline.svg", "squares-four"},
        {"assets/icons/common/document_text_bold.svg", "file-text-fill"},
        {"assets/icons/common/users_outline.svg", "users"},
        {"assets/logos/vesk_logo.svg", "vesk-logo"},
        {"assets/icons/common/image_2_outline.svg", "image"},
        {"assets/icons/common/arrow_down_outline.svg", "arrow-down"},
        {"assets/icons/common/image_close_outline.svg", "image-broken"},
        {"assets/icons/common/copy_1_outline.svg", "copy"},
        {"assets/icons/common/play_bold.svg", "play-fill"},
        {"assets/icons/common/pause_bold.svg", "pause-fill"},
        {"assets/icons/common/zoom_in_outline.svg", "magnifying-glass-plus"},
        // The AI conversation's message menus, thinking panel and model marks (the providers'
        // marks are stand-in pictures of the open icon set).
        {"assets/icons/common/thumb_like_outline.svg", "thumbs-up"},
        {"assets/icons/common/thumb_dislike_outline.svg", "thumbs-down"},
        {"assets/icons/common/brain_outline.svg", "brain"},
        {"assets/icons/models/claude_logo.svg", "asterisk"},
        {"assets/icons/models/gemini_logo.svg", "star-four"},
        {"assets/icons/models/deepseek_logo.svg", "fish-simple"},
        {"assets/icons/models/gpt_logo.svg", "open-ai-logo"},
        {"assets/icons/common/zoom_out_outline.svg", "magnifying-glass-minus"},
        {"assets/icons/common/song_bold.svg", "music-note-fill"},
        {"assets/icons/common/video_outline.svg", "video-camera"},
        {"assets/icons/common/volume_minus_outline.svg", "speaker-low"},
        {"assets/icons/common/volume_add_plus_outline.svg", "speaker-high"},
        {"assets/icons/common/floppy_disk_save_outline.svg", "floppy-disk"},
        {"assets/icons/common/file_outline.svg", "file"},
        {"assets/icons/common/file_audio_outline.svg", "file-audio"},
        {"assets/icons/common/file_video_outline.svg", "file-video"},
        {"assets/icons/common/replay_10_outline.svg", "clock-counter-clockwise"},
        // Mail's letter actions, drawn with the nearest pictures the kit ships.
        {"assets/icons/common/printer_2_outline.svg", "file-pdf-fill"},
        {"assets/icons/common/eye_2_outline.svg", "users"},
        {"assets/icons/common/hashtag_outline.svg", "ticket"},
        {"assets/icons/common/email_notification_outline.svg", "checks"},
        {"assets/icons/common/archive_outline.svg", "folder"},
        {"assets/icons/common/unarchive_outline.svg", "folder-fill"},
        {"assets/icons/common/error_circle_outline.svg", "warning-circle"},
        {"assets/icons/common/profile_bold.svg", "user-fill"},
        {"assets/icons/common/send_outline.svg", "arrow-bend-right-up"},
        {"assets/icons/common/forward_10_outline.svg", "clock-clockwise"},
        {"assets/icons/flags/ir_flag.png", "flags/ir"},
        {"assets/icons/flags/sa_flag.png", "flags/sa"},
        {"assets/icons/flags/gb_flag.png", "flags/gb"},
    };
    return files;
}

// First matching substring wins, in this order ("stars" before "star", "users" before
// "user", "circle_user" before "user").
const std::vector<std::pair<QStringList, QString>> &iconNameRules()
{
    // Needles are written in lower case with underscores, since normalizeIconName brings the name
    // into that form before comparing; a needle with a hyphen or a capital would not match. They
    // are found anywhere in the name, so "checklist" counts as "list", and a short needle placed
    // early can take names from the rules below it. Each result word also needs an entry in
    // iconAssetForName, or the name ends up with the folder picture there.
    static const std::vector<std::pair<QStringList, QString>> rules{
        {{"widget"}, "widget"},
        {{"stars"}, "stars"},
        {{"clipboard"}, "clipboard"},
        {{"cloud"}, "cloud"},
        {{"calendar"}, "calendar"},
        {{"chat", "circle_message", "circlemessages"}, "chat"},
        {{"message"}, "message"},
        {{"star"}, "star"},
        {{"home"}, "home"},
        {{"imac", "desktop", "mac"}, "imac"},
        {{"pc", "computer"}, "pc"},
        {{"activity", "pulse"}, "activity"},
        {{"list", "bullet"}, "list"},
        {{"like", "thumb"}, "like"},
        {{"archive", "zip", "document", "doc", "pdf"}, "archive"},
        {{"wallet"}, "wallet"},
        {{"users", "team", "group"}, "users"},
        {{"ticket"}, "ticket"},
        {{"speaker", "megaphone"}, "speaker"},
        {{"setting", "gear", "lock"}, "setting"},
        {{"contact", "circle_user", "user_circle"}, "contact"},
        {{"sun"}, "sun"},
        {{"moon"}, "moon"},
        {{"image", "photo", "picture"}, "image"},
        {{"video", "film"}, "video"},
        {{"pin"}, "pin"},
        {{"grid"}, "grid"},
        {{"copy"}, "copy"},
        {{"profile", "user"}, "profile"},
    };
    return rules;
}

} // namespace

namespace {

// Registers the icon provider unless the engine already has one under that name, which makes
// repeated calls harmless. A null engine is passed over, as qmlEngine gives one for an object that
// belongs to no engine.
void ensureProvider(QQmlEngine *engine)
{
    // The engine takes ownership of the provider, so nothing here deletes it.
    if (engine && !engine->imageProvider(QLatin1String(AppIconProvider::kName)))
        engine->addImageProvider(QLatin1String(AppIconProvider::kName), new AppIconProvider());
}

} // namespace

AppIcons *AppIcons::create(QQmlEngine *engine, QJSEngine *)
{
    // Registered before the object is handed out, so that the first address made by image already
    // finds its provider.
    ensureProvider(engine);
    return new AppIcons();
}

QUrl AppIcons::image(const QString &assetPath, const QColor &color, bool circle, double radius,
                     double width, bool cover) const
{
    // An engine that dropped its providers (a test harness reusing it) gets it back.
    ensureProvider(qmlEngine(this));
    const QString file = iconFiles().value(assetPath);
    // A path missing from the table gives an empty address, so no request is made for a file that
    // cannot be named.
    if (file.isEmpty())
        return {};
    QUrlQuery query;
    // An invalid or fully transparent colour means no tint, and the picture keeps its own colours.
    // The "#" is cut off here because render puts it back; opaque red travels as "ffff0000", alpha
    // first.
    if (color.isValid() && color.alpha() > 0)
        query.addQueryItem(QStringLiteral("color"), color.name(QColor::HexArgb).mid(1));
    if (circle)
        query.addQueryItem(QStringLiteral("circle"), QStringLiteral("1"));
    // The width goes along only with a radius, as render needs it for nothing but scaling the
    // corners to the size really drawn. A circle needs neither, and when both are asked for,
    // render lets the circle win.
    if (radius > 0) {
        query.addQueryItem(QStringLiteral("radius"), QString::number(radius));
        query.addQueryItem(QStringLiteral("w"), QString::number(width));
    }
    if (cover)
        query.addQueryItem(QStringLiteral("cover"), QStringLiteral("1"));
    QString id = file;
    // Encoded in full, so that the options stay one query when the whole text is parsed as a URL.
    if (!query.isEmpty())
        id += QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(AppIconProvider::kName), id));
}

// Gives the bare SVG from the resources, without the provider and so without tint, clip or
// fitting. It uses the same table as image, and an unknown path again gives an empty address.
QUrl AppIcons::urlFor(const QString &assetPath)
{
    const QString file = iconFiles().value(assetPath);
    if (file.isEmpty())
        return {};
    return QUrl(QStringLiteral("qrc:/Vesk/UiKit/icons/%1.svg").arg(file));
}

// Reduces a free-form name, path or address to one word of iconNameRules, or to "folder" when
// nothing matches. For example, " Icons/User Circle.SVG?v=2 " is trimmed and lowered, loses its
// query, its folder and its extension, becomes "user_circle" and ends as "contact". The result is
// never empty.
QString AppIcons::normalizeIconName(const QString &name)
{
    QString n = name.trimmed().toLower();
    if (n.isEmpty())
        return QStringLiteral("folder");
    // The query and the fragment go before the path is split: a slash inside them would otherwise
    // be taken for the last folder separator, and the extension would not stand at the end for the
    // pattern below.
    n = n.section(QLatin1Char('?'), 0, 0);
    n = n.section(QLatin1Char('#'), 0, 0);
    // Both kinds of slash are handled, so a Windows path is cut down to its last part too. A name
    // that ends in a slash leaves nothing, matches no rule and becomes "folder".
    n = n.section(QLatin1Char('/'), -1);
    n = n.section(QLatin1Char('\\'), -1);
    // Only picture extensions are removed. Others stay in the name and can still match:
    // "report.docx" contains "doc" and becomes "archive". Being static, the pattern is compiled
    // once.
    static const QRegularExpression extension(
        QStringLiteral("\\.(svg|png|jpg|jpeg|webp|gif|ico)$"));
    n.remove(extension);
    // With one separator left, "circle-user", "circle user" and "circle_user" all meet the same
    // needle.
    n.replace(QLatin1Char('-'), QLatin1Char('_')).replace(QLatin1Char(' '), QLatin1Char('_'));
    // The order of the rules decides, not the length of the match or its place in the name:
    // "message_star" becomes "message", because that rule stands before "star".
    for (const auto &[needles, canonical] : iconNameRules()) {
        for (const QString &needle : needles) {
            if (n.contains(needle))
                return canonical;
        }
    }
    return QStringLiteral("folder");
}

// Gives the filled design icon for a loose name. The result is a design path and not yet an
// address; image or urlFor makes one from it.
QString AppIcons::iconAssetForName(const QString &name)
{
    // The keys are the result words of iconNameRules. "folder" has no entry on purpose of the
    // lookup below, whose fallback is the folder picture.
    static const QHash<QString, QString> assets{
        {"widget", "assets/icons/common/widget_4_bold.svg"},
        {"pc", "assets/icons/common/pc_bold.svg"},
        {"stars", "assets/icons/modules/stars_2_bold.svg"},
        {"clipboard", "assets/icons/modules/clipboard_check_bold.svg"},
        {"cloud", "assets/icons/modules/cloud_bold.svg"},
        {"calendar", "assets/icons/common/calendar_bold.svg"},
        {"star", "assets/icons/common/star_5_bold.svg"},
        {"home", "assets/icons/common/home_bold.svg"},
        {"message", "assets/icons/modules/message_bold.svg"},
        {"chat", "assets/icons/modules/circle_messages_3_bold.svg"},
        {"activity", "assets/icons/common/activity_bold.svg"},
        {"list", "assets/icons/common/bulleted_list_bold.svg"},
        {"like", "assets/icons/common/thumb_like_bold.svg"},
        {"archive", "assets/icons/common/document_zip_bold.svg"},
        {"wallet", "assets/icons/common/wallet_bold.svg"},
        {"users", "assets/icons/common/users_bold.svg"},
        {"ticket", "assets/icons/common/ticket_star_bold.svg"},
        {"speaker", "assets/icons/common/speaker_megaphone_bold.svg"},
        {"setting", "assets/icons/common/setting_bold.svg"},
        {"contact", "assets/icons/common/user_circle_bold.svg"},
        {"sun", "assets/icons/common/sun_bold.svg"},
        {"moon", "assets/icons/common/moon_bold.svg"},
        {"imac", "assets/icons/common/imac_bold.svg"},
        {"image", "assets/icons/common/image_2_bold.svg"},
        {"video", "assets/icons/common/video_bold.svg"},
        {"pin", "assets/icons/common/pin-bold.svg"},
        {"grid", "assets/icons/common/grid_interface_bold.svg"},
        {"copy", "assets/icons/common/copy_1_bold.svg"},
        {"profile", "assets/icons/common/user_bold.svg"},
    };
    return assets.value(normalizeIconName(name),
                        QStringLiteral("assets/icons/common/folder_file_bold.svg"));
}

} // namespace vesk

namespace vesk {

// Works like iconAssetForName, except that a folder comes in two weights: outline with
// defaultColor, filled without it. The flag has no effect on other icons.
QString AppIcons::itemIconAsset(const QString &iconName, bool defaultColor)
{
    // The test is on the normalized word, so an empty or unrecognised name is treated as a folder
    // as well, not only one that says "folder".
    if (normalizeIconName(iconName) == QLatin1String("folder")) {
        return defaultColor ? QStringLiteral("assets/icons/common/folder_file_outline.svg")
                            : QStringLiteral("assets/icons/common/folder_file_bold.svg");
    }
    return iconAssetForName(iconName);
}

// Chooses the icon for a file, first by what the caller knows of it and then by its extension. The
// flags outrank the name: "clip.webm" gets the video icon from the table, but the music note when
// isAudio is set. With both flags set, video wins.
QString AppIcons::fileTypeIconAsset(const QString &fileName, bool isVideo, bool isAudio)
{
    // These two paths serve both the flags and the table. They must be declared before the table,
    // whose setup reads them.
    static const QString video = QStringLiteral("assets/icons/common/video_bold.svg");
    static const QString audio = QStringLiteral("assets/icons/common/song_bold.svg");
    if (isVideo)
        return video;
    if (isAudio)
        return audio;
    // Filled by a function that runs on the first call to get this far; later calls only look up.
    // Listing extensions by icon keeps each path written once, while the lookup goes the other
    // way, from extension to path.
    static const QHash<QString, QString> byExtension = [] {
        QHash<QString, QString> table;
        const auto put = [&table](std::initializer_list<const char *> extensions,
                                  const QString &asset) {
            // Extensions are listed in lower case and without the dot, the form in which the name
            // is looked up below. If one were listed under two icons, the later call would win.
            for (const char *extension : extensions)
                table.insert(QString::fromLatin1(extension), asset);
        };
        put({"zip", "rar", "7z", "tar", "gz"},
            QStringLiteral("assets/icons/common/document_zip_bold.svg"));
        put({"jpg", "jpeg", "png", "webp", "gif", "heic", "bmp", "svg"},
            QStringLiteral("assets/icons/common/image_2_bold.svg"));
        put({"mp4", "mov", "webm", "mkv"}, video);
        put({"pdf"}, QStringLiteral("assets/icons/common/document_pdf_bold.svg"));
        put({"doc", "docx"}, QStringLiteral("assets/icons/common/microsoft_word_bold.svg"));
        put({"xls", "xlsx", "csv"}, QStringLiteral("assets/icons/common/microsoft_excel_bold.svg"));
        put({"ppt", "pptx"}, QStringLiteral("assets/icons/common/microsoft_powerpoint_bold.svg"));
        put({"mp3", "wav", "ogg", "m4a", "aac", "opus", "flac", "wma", "m4r"}, audio);
        return table;
    }();
    const QString lower = fileName.toLower();
    const qsizetype dot = lower.lastIndexOf(QLatin1Char('.'));
    // Only the part after the last dot counts: "backup.tar.gz" gives "gz" and the archive icon,
    // "Report.DOCX" gives "docx" and the Word one. Without a dot the whole name is looked up, so a
    // file called just "zip" gets the archive icon, while "README" finds nothing.
    const QString extension = dot < 0 ? lower : lower.mid(dot + 1);
    // An unknown extension, an empty name or a name ending in a dot falls back to the plain text
    // document.
    return byExtension.value(extension,
                             QStringLiteral("assets/icons/common/document_text_bold.svg"));
}

} // namespace vesk
