#pragma once

#include "chat/data/chat_inbox_socket_service.h"
#include "chat/data/chat_repository_fixture.h"
#include "chat/data/chat_room_socket_service.h"
#include "chat/data/chat_socket_settings.h"
#include "support/manual_clock.h"

#include <QSignalSpy>

namespace vesk::test {

// The chat repositories' fixture with socket settings over the stand-in: the stored token,
// the stand-in's address, a clock the test moves and the test's own logger.
class ChatSocketTest : public ChatRepositoryTest
{
protected:
    ChatSocketSettings settings(const QString &backend = {})
    {
        ChatSocketSettings made;
        const QString address = backend.isEmpty() ? server->baseAddress() : backend;
        made.backendAddress = [address] { return address; };
        made.accessToken = [this] { return storage.getAccessToken(); };
        made.clock = clock;
        made.logger = logger;
        return made;
    }

    QString accessToken() { return runTask(storage.getAccessToken()).value_or(QString()); }

    // Everything written anywhere: the test's logger and the process's facility.
    QString everythingLogged() const
    {
        QString text = logger->allText();
        for (const LogRecord &record : LogFacility::instance().history())
            text += record.message + QLatin1Char('\n') + record.error + QLatin1Char('\n');
        return text;
    }

    // Waits for the next "disconnected" of the spy (on connectionChanged) and returns the
    // reconnect delay the link asked for right after it; none when there was none.
    std::optional<std::chrono::milliseconds> nextReconnectDelay(QSignalSpy &changes)
    {
        const qsizetype seen = changes.size();
        if (!waitUntil([&] { return changes.size() > seen; }) || changes.last().at(0).toBool() ||
            clock->oneShotDelays.isEmpty())
            return std::nullopt;
        return clock->oneShotDelays.last();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

} // namespace vesk::test
