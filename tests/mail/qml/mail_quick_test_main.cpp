// Qt Quick Test main of the mail screens: the kit's, the chat's and mail's QML modules compiled
// in, the bundled fonts and translations, the stand-in backend on a loopback port with the demo
// account signed in, and the mail screens over the mail view models ("harness": the screens,
// the toasts shown, the locations the page went to, the printed documents, the requests sent).
// Screenshots land in <build>/screenshots/mail.

#include "core/app/app_clock.h"
#include "core/app/app_fonts.h"
#include "core/i18n/translation_service.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "core/providers/engine_services.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/protected_store.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/dev_server.h"
#include "devserver/letter_store.h"
#include "devserver/workspace_store.h"
#include "mail/data/http_mail_repository.h"
#include "mail/mail_counts_provider.h"
#include "mail/mail_notifiers.h"
#include "mail/mail_plan_status_notifier.h"
#include "mail/screens/mail_screens.h"
#include "support/demo_session.h"
#include "support/qml_warning_gate.h"
#include "support/test_media_session.h"
#include "support/view_test_engine.h"
#include "ui_kit/images/avatar_images.h"
#include "ui_kit/images/media_url.h"
#include "ui_kit/images/network_image_cache.h"
#include "ui_kit/overlays/app_overlay_registry.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

// Runs the mail pages' QML tests against a backend living in the same process. Setup points the
// environment at a scratch folder, starts the server and builds the mail objects once, then equips
// every QML engine it is handed. The callbacks given to MailScreens write into Harness, and the
// QML tests read those records back next to what the server has stored. Setup owns the server and
// the screens while Harness borrows both, so loadMail has to attach them before a page is loaded.
extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();
extern void qml_register_types_Vesk_Media();
extern void qml_register_types_Vesk_Chat();
extern void qml_register_types_Vesk_Mail();

// What the views' tests read of the world around the page.
class Harness : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vesk::MailScreens *screens READ screens CONSTANT)
    Q_PROPERTY(QStringList toasts READ toasts NOTIFY changed)
    Q_PROPERTY(QStringList locations READ locations NOTIFY changed)
    Q_PROPERTY(QStringList printed READ printed NOTIFY changed)
    // The demo user's paraf note on the letter that asks for it.
    Q_PROPERTY(QString lastParafNote READ lastParafNote NOTIFY changed)

public:
    vesk::MailScreens *screens() const { return screens_; }
    QStringList toasts() const { return toasts_; }
    QStringList locations() const { return locations_; }
    QStringList printed() const { return printed_; }
    // Read from the server's store on every call, with an empty string when the letter is gone. A
    // QML binding on it is evaluated again when changed fires, which happens on a toast, a
    // navigation, a print or clear(), so a test that waits for a note relies on one of these or
    // calls for the value afresh.
    QString lastParafNote() const
    {
        QJsonObject *letter = server_->letterStore().letter(parafLetterId(), workspaceId());
        return letter ? vesk::dev::LetterStore::myEntryOf(*letter)
                            .value(QStringLiteral("paraf_note"))
                            .toString()
                      : QString();
    }

    // Borrows both pointers; the other methods use server_ without a check. It has to run before
    // QML reads the screens property, because CONSTANT means a binding would not notice a later
    // change.
    void attach(vesk::MailScreens *screens, vesk::dev::DevServer *server)
    {
        screens_ = screens;
        server_ = server;
    }
    void toast(const QString &text)
    {
        toasts_.append(text);
        Q_EMIT changed();
    }
    void wentTo(const QString &location)
    {
        locations_.append(location);
        Q_EMIT changed();
    }
    void print(const QString &name)
    {
        printed_.append(name);
        Q_EMIT changed();
    }

    // Empties the recorded lists and leaves the server's request log alone; that one is emptied by
    // takeRequests().
    Q_INVOKABLE void clear()
    {
        toasts_.clear();
        locations_.clear();
        printed_.clear();
        Q_EMIT changed();
    }
    // Requests since the last call, as "METHOD rawPath".
    Q_INVOKABLE QStringList takeRequests()
    {
        QStringList lines;
        for (const vesk::dev::LoggedRequest &request : server_->requests())
            lines.append(request.method + QLatin1Char(' ') + request.rawPath);
        // Dropping the log after copying it is what makes each request come back once. The first
        // call also returns whatever the log already held, such as the requests of an earlier test
        // function.
        server_->resetCounters();
        return lines;
    }
    // The workspace Harness looks letters up in, and the one loadMail gives the screens as
    // current. The two have to agree, or the tests would look for letters in another workspace
    // than the page shows.
    Q_INVOKABLE static QString workspaceId()
    {
        return QString::fromLatin1(vesk::dev::WorkspaceStore::kOwnWorkspaceId);
    }
    Q_INVOKABLE static QString parafLetterId()
    {
        return QString::fromLatin1(vesk::dev::LetterStore::kParafLetterId);
    }
    Q_INVOKABLE static QString sentLetterId()
    {
        return QString::fromLatin1(vesk::dev::LetterStore::kSentLetterId);
    }
    // The stored reply bodies of a letter, oldest first.
    Q_INVOKABLE QStringList replyBodies(const QString &letterId) const
    {
        QStringList bodies;
        for (const QJsonObject &reply : server_->letterStore().replies(letterId, workspaceId()))
            bodies.append(reply.value(QStringLiteral("body")).toString());
        return bodies;
    }

    // A file of `size` bytes in a scratch folder, as a local file address.
    Q_INVOKABLE QUrl writeFile(const QString &name, int size)
    {
        // Opening for writing truncates, so using a name again replaces the earlier file. The file
        // is closed when the function returns, which puts its bytes on the disk before QML uses
        // the address. The folder goes away with Harness.
        QFile file(files_.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(size, 'x'));
        return QUrl::fromLocalFile(file.fileName());
    }
    // A stored letter as the stand-in keeps it (its JSON), or an empty object.
    Q_INVOKABLE QVariantMap storedLetter(const QString &letterId) const
    {
        // The map is a copy, so a test that waits for a change on the server has to call again.
        const QJsonObject *letter = server_->letterStore().letter(letterId, workspaceId());
        return letter ? letter->toVariantMap() : QVariantMap();
    }
    // The id of the letter the stand-in stored last.
    Q_INVOKABLE QString newestLetter() const
    {
        // Relies on the store appending new letters at the end of its list.
        const auto &letters = server_->letterStore().letters;
        return letters.isEmpty() ? QString()
                                 : letters.last().value(QStringLiteral("id")).toString();
    }
    // The newest letter of the demo user's inbox on the stand-in.
    Q_INVOKABLE QString newestInboxLetter() const
    {
        const auto &letters = server_->letterStore().letters;
        // Walks from the newest letter back and stops at the first one holding an entry of the
        // demo user. With A and B addressed to that user and then C sent to somebody else, this
        // gives B while newestLetter() gives C.
        for (auto it = letters.crbegin(); it != letters.crend(); ++it)
            if (!vesk::dev::LetterStore::myEntryOf(*it).isEmpty())
                return it->value(QStringLiteral("id")).toString();
        return {};
    }

Q_SIGNALS:
    // One signal serves all the recorded lists, so a new toast also makes bindings on locations
    // and prints evaluate again.
    void changed();

private:
    QTemporaryDir files_;
    vesk::MailScreens *screens_ = nullptr;
    vesk::dev::DevServer *server_ = nullptr;
    QStringList toasts_;
    QStringList locations_;
    QStringList printed_;
};

// Qt Quick Test finds these slots by name, so renaming one silently turns it off. The first runs
// once before any engine exists, the second once for each QML test file with that file's own
// engine, and the last after all of them. The mail objects and the server therefore carry their
// state from one test file to the next.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        vesk::LogFacility::instance().setPrinting(false);
        // The environment is set before the server, the image cache and the mail objects are made,
        // because a path looked up earlier would still point into the real home folder.
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        qputenv("VESK_TEST_MODE", "1");
        // Calling the registration functions directly makes the types known before the first
        // engine, and gives the linker a reference to each module's registration code.
        qml_register_types_Vesk_Core();
        qml_register_types_Vesk_UiKit();
        qml_register_types_Vesk_Media();
        qml_register_types_Vesk_Chat();
        qml_register_types_Vesk_Mail();
        vesk::AppFonts::loadBundled();
        translations_.initialize(QStringLiteral("fa"));
        server_ = std::make_unique<vesk::dev::DevServer>();
        server_->listenLocal();
        // A longer mailbox, so that the list pages.
        server_->letterStore().addInboxLetters(
            QString::fromLatin1(vesk::dev::WorkspaceStore::kOwnWorkspaceId), 30, 3);
        // One cache is shared by the avatars and the media views, so both must be given this same
        // object.
        networkImages_ = std::make_shared<vesk::NetworkImageCache>(home_.filePath("image_cache"));
        loadMail();
    }

    // Runs again for every engine, so it may only install things on the engine it is given and
    // must not rebuild the shared mail objects. The warning gate goes in before the engine is
    // prepared.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        vesk::test::installQuickTestQmlWarningGate();
        vesk::test::prepareViewTestEngine(engine, QStringLiteral(VESK_SCREENSHOT_DIR), &harness_,
                                          translations_, logger_, holidays_, overlays_);
        vesk::AvatarImages::install(engine, vesk::mediaUrlResolverFor(server_->baseAddress()),
                                    networkImages_);
        // The letter view's attachments download through the media views.
        media_->install(engine);
    }

    // Users go before what they use: the screens hold a plain pointer to notifiers_, the notifiers
    // hold the counters, and the counters were given the repository by reference. Swapping the
    // first and third lines would leave the screens with a dangling pointer for a moment.
    void cleanupTestCase()
    {
        screens_.reset();
        media_.reset();
        notifiers_.reset();
        counts_.reset();
        networkImages_.reset();
    }

private:
    // Needs a listening server, since the base address is copied into the client and the callbacks
    // and is not looked up again.
    void loadMail()
    {
        using namespace vesk;
        client_ = test::storedTokenClient(server_->baseAddress(), gate_, connectivity_,
                                          translations_, logger_, storage_);
        test::signInDemo(*client_, storage_);
        // The callbacks below copy this string, because they are called long after this function
        // has returned.
        const QString user = QString::fromLatin1(dev::WorkspaceStore::kDemoUserId);
        repository_ = std::make_shared<HttpMailRepository>(*client_, cache_, translations_,
                                                           [user] { return user; });
        counts_ = std::make_shared<MailCountsProvider>(MailCountsProvider::Services{
            *repository_, cache_, planStatus_, [user] { return user; }, AppClock::system()});
        notifiers_ = std::make_unique<MailNotifiers>(
            MailServices{repository_, counts_, logger_, AppClock::system()});
        MailScreenServices mail;
        mail.notifiers = notifiers_.get();
        mail.planStatus = &planStatus_;
        mail.cache = &cache_;
        const QString address = server_->baseAddress();
        mail.sockets.backendAddress = [address] { return address; };
        // Read from the storage at each call instead of being captured, so a socket opened after
        // the token was renewed gets the current one.
        mail.sockets.accessToken = [this] { return storage_.getAccessToken(); };
        mail.sockets.logger = logger_;
        mail.navigate = [this](const QString &location) { harness_.wentTo(location); };
        mail.currentWorkspace = [] {
            return std::optional(MailWorkspaceAccess{
                QString::fromLatin1(dev::WorkspaceStore::kOwnWorkspaceId), true});
        };
        mail.currentUser = [user] {
            return std::optional(MailCurrentUser{user, QStringLiteral("Demo"), {}});
        };
        mail.translate = [this](const QString &key) { return translations_.translate(key); };
        mail.toast = [this](const QString &text, int) { harness_.toast(text); };
        // Built anew at each call, so it follows the language the translations have at that
        // moment.
        mail.dateFormat = [this] {
            AppDateFormat format;
            format.language = translations_.language();
            return format;
        };
        mail.rightToLeft = [this] { return translations_.isRightToLeft(); };
        mail.backendAddress = [address] { return address; };
        // Claims success without opening anything, which keeps a clicked link from starting a
        // browser during the run.
        mail.openUrl = [](const QUrl &) { return true; };
        // Nothing reaches a printer: the document is recorded as its name and its size in bytes,
        // so a 2048 byte file called a.pdf becomes "a.pdf 2048". An empty document is recorded
        // too, but reported as a failure.
        mail.printPdf = [this](const QString &name, const QByteArray &pdf,
                               const vesk::MailScreenServices::PrintPages &) {
            harness_.print(name + QLatin1Char(' ') + QString::number(pdf.size()));
            return !pdf.isEmpty();
        };
        screens_ = std::make_unique<MailScreens>(std::move(mail));
        harness_.attach(screens_.get(), server_.get());
        media_ = std::make_unique<test::TestMediaSession>(*client_, home_.path(), address,
                                                          networkImages_);
    }

    // Declared first and so destroyed last: the image cache and the media session work with paths
    // inside it.
    QTemporaryDir home_;
    std::shared_ptr<vesk::AppLogger> logger_ = vesk::AppLogger::create();
    vesk::TranslationService translations_;
    vesk::ShamsiHolidayStore holidays_{vesk::ShamsiHolidayStore::shippedFolder()};
    vesk::AppOverlayRegistry overlays_{nullptr};
    std::unique_ptr<vesk::dev::DevServer> server_;
    std::shared_ptr<vesk::NetworkImageCache> networkImages_;
    vesk::ReleaseGate gate_;
    std::unique_ptr<vesk::ConnectivityService> connectivity_;
    std::unique_ptr<vesk::ApiClient> client_;
    // The cache below keeps a pointer to this storage, and the storage takes the logger, so these
    // members have to stay in this order.
    vesk::SecureStorageService storage_{std::make_shared<vesk::MemoryProtectedStore>(), logger_};
    vesk::LocalCacheService cache_{logger_, &storage_};
    vesk::MailPlanStatusNotifier planStatus_;
    std::shared_ptr<vesk::HttpMailRepository> repository_;
    std::shared_ptr<vesk::MailCountsProvider> counts_;
    std::unique_ptr<vesk::MailNotifiers> notifiers_;
    std::unique_ptr<vesk::MailScreens> screens_;
    std::unique_ptr<vesk::test::TestMediaSession> media_;
    // Destroyed first, being declared last, although the callbacks inside screens_ refer to it.
    // That works because cleanupTestCase has dropped the screens by then.
    Harness harness_;
};

// Expands to the program's main(). The moc output is included after it because the two Q_OBJECT
// classes are defined in this source file and not in a header.
QUICK_TEST_MAIN_WITH_SETUP(mail_views, Setup)

#include "mail_quick_test_main.moc"
