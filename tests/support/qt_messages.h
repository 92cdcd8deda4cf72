#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace vesk::test {

// Qt's own messages (QML warnings among them) while one of these lives, each passed on to the
// handler that was there before. A walk reads them to say why a view did not come.
class QtMessages
{
public:
    QtMessages()
    {
        {
            std::lock_guard lock(mutex());
            entries().clear();
        }
        previous() = qInstallMessageHandler(&QtMessages::record);
    }
    ~QtMessages() { qInstallMessageHandler(previous()); }
    QtMessages(const QtMessages &) = delete;
    QtMessages &operator=(const QtMessages &) = delete;

    // The warnings and worse.
    static QStringList warnings()
    {
        std::lock_guard lock(mutex());
        QStringList found;
        for (const Entry &entry : entries())
            if (entry.type != QtDebugMsg && entry.type != QtInfoMsg)
                found.append(entry.text);
        return found;
    }

    // Every message that holds the text.
    static QStringList matching(const QString &text)
    {
        std::lock_guard lock(mutex());
        QStringList found;
        for (const Entry &entry : entries())
            if (entry.text.contains(text))
                found.append(entry.text);
        return found;
    }

private:
    struct Entry
    {
        QtMsgType type;
        QString text;
    };

    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        {
            std::lock_guard lock(mutex());
            entries().append({type, text});
        }
        if (QtMessageHandler before = previous())
            before(type, context, text);
    }
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static QList<Entry> &entries()
    {
        static QList<Entry> e;
        return e;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
};

} // namespace vesk::test
