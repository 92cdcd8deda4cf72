#pragma once

#include "ai/data/ai_attachment_platform.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vesk::test {

// A clipboard whose files, picture and text the test sets.
class ScriptedClipboard : public AiClipboardSource
{
public:
    QStringList filePaths() override { return paths; }
    QByteArray pngImage() override { return png; }
    QString plainText() override { return text; }

    QStringList paths;
    QByteArray png;
    QString text;
};

} // namespace vesk::test
