#pragma once

#include <QString>

namespace vesk::test {

// A text from outside as a hostile sender writes it: a right-to-left override that makes
// "gpj.exe" read "exe.jpg", and a left-to-right isolate that is never closed.
inline QString hostileBidiText()
{
    return QStringLiteral("invoice \u202Egpj.exe \u2066tail");
}

// Whether nothing in the text can reorder what is around it: no embedding or override
// (U+202A–U+202E) is left to apply, and every isolate (U+2066–U+2068) ends (U+2069) inside it.
inline bool bidiContained(const QString &text)
{
    int depth = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x202A && u <= 0x202E)
            return false;
        if (u >= 0x2066 && u <= 0x2068)
            ++depth;
        else if (u == 0x2069 && --depth < 0)
            return false;
    }
    return depth == 0;
}

// Whether the text is one first-strong isolate (U+2068 … U+2069) that contains what it holds,
// the controls of the hostile text shown as codes.
inline bool firstStrongIsolated(const QString &text)
{
    if (text.size() < 2 || text.front().unicode() != 0x2068 || !bidiContained(text))
        return false;
    // The opening isolate is the one the last character closes.
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u >= 0x2066 && u <= 0x2068)
            ++depth;
        else if (u == 0x2069 && --depth == 0)
            return i == text.size() - 1;
    }
    return false;
}

} // namespace vesk::test
