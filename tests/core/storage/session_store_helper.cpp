// A second process of the same user for the session store's cross-process tests:
//   session_store_helper sign-out   signs out through its own SecureStorageService
//   session_store_helper sign-in    saves tokens through it
// HOME (set by the test) decides which local state file both processes share.
#include "core/logging/app_logger.h"
#include "core/storage/secure_storage_service.h"

#include <QCoreApplication>
#include <QTimer>

using namespace vesk;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString command = app.arguments().value(1);
    SecureStorageService service(std::make_shared<MemoryProtectedStore>(), AppLogger::create());
    int exitCode = 2;
    auto run = [&]() -> QCoro::Task<> {
        if (command == QLatin1String("sign-out")) {
            co_await service.clearTokens();
            exitCode = 0;
        } else if (command == QLatin1String("sign-in")) {
            co_await service.saveTokens(QStringLiteral("other-process-token"),
                                        QStringLiteral("other-process-refresh"));
            exitCode = 0;
        }
        QCoreApplication::exit(exitCode);
    };
    QTimer::singleShot(0, &app, [&] { run(); });
    app.exec();
    return exitCode;
}
