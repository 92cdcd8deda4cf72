#pragma once

#include "chat/data/chat_local_files.h"
#include "core/network_fixture.h"
#include "media/data/chat_attachment_bytes_manager.h"
#include "media/data/trusted_local_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace vesk::test {

// The stand-in backend, a client signed in with a token the test holds, a cache folder, a
// downloads folder and a temporary folder of its own, and the byte cache over them.
class MediaTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        tokens.access = QStringLiteral("media-token");
        tokens.refresh = QStringLiteral("media-refresh");
        client->configureAuth(tokens.actions());
        QDir().mkpath(cacheFolder());
        QDir().mkpath(downloadsFolder());
        chatFiles = std::make_unique<ChatLocalFiles>(downloadsFolder(), root.filePath("tmp"));
        trusted = std::make_unique<TrustedLocalFiles>(chatFiles.get(), QStringList{cacheFolder()});
        bytes = makeBytes({});
    }

    std::unique_ptr<ChatAttachmentBytesManager> makeBytes(AttachmentBytesLimits limits)
    {
        return std::make_unique<ChatAttachmentBytesManager>(cacheFolder(), trusted.get(), limits);
    }

    QString cacheFolder() const { return root.filePath("cache"); }
    QString downloadsFolder() const { return root.filePath("downloads/Vesk Downloads"); }
    // An address of the stand-in's made-up attachments.
    QString media(const QString &pathAndQuery) const
    {
        return server.baseAddress() + QStringLiteral("/media/attachments/") + pathAndQuery;
    }
    // Requests the stand-in saw for the attachment, with their queries.
    QStringList queriesFor(const QString &name) const
    {
        QStringList queries;
        for (const auto &request : server.requests())
            if (request.path == QStringLiteral("/media/attachments/") + name)
                queries.append(request.rawQuery);
        return queries;
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir root;
    TokenBox tokens;
    std::unique_ptr<ChatLocalFiles> chatFiles;
    std::unique_ptr<TrustedLocalFiles> trusted;
    std::unique_ptr<ChatAttachmentBytesManager> bytes;
};

} // namespace vesk::test
