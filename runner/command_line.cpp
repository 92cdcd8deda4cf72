#include "runner/command_line.h"

namespace vesk::runner {

namespace {
constexpr std::size_t kMaxUnits = 32767;

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}
} // namespace

std::string Utf8FromUtf16(const char16_t *utf16)
{
    if (!utf16)
        return {};
    std::size_t length = 0;
    while (length < kMaxUnits && utf16[length] != 0)
        ++length;
    std::string out;
    out.reserve(length * 3);
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t unit = utf16[i];
        if (isHighSurrogate(unit)) {
            if (i + 1 >= length || !isLowSurrogate(utf16[i + 1]))
                return {};
            const char32_t cp =
                0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (isLowSurrogate(unit)) {
            return {};
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::vector<std::u16string> splitCommandLine(std::u16string_view line)
{
    std::vector<std::u16string> result;
    std::size_t i = 0;
    const auto isBlank = [](char16_t c) { return c == u' ' || c == u'\t'; };

    // The program name: quotes group, no escapes.
    std::u16string program;
    if (i < line.size() && line[i] == u'"') {
        ++i;
        while (i < line.size() && line[i] != u'"')
            program += line[i++];
        if (i < line.size())
            ++i;
    } else {
        while (i < line.size() && !isBlank(line[i]))
            program += line[i++];
    }
    result.push_back(program);

    while (true) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i >= line.size())
            break;
        std::u16string argument;
        bool quoted = false;
        while (i < line.size() && (quoted || !isBlank(line[i]))) {
            if (line[i] == u'\\') {
                std::size_t slashes = 0;
                while (i < line.size() && line[i] == u'\\') {
                    ++slashes;
                    ++i;
                }
                if (i < line.size() && line[i] == u'"') {
                    argument.append(slashes / 2, u'\\');
                    if (slashes % 2 == 1) {
                        argument += u'"';
                        ++i;
                    }
                } else {
                    argument.append(slashes, u'\\');
                }
            } else if (line[i] == u'"') {
                // A run of quotes is counted on from the quote that opened the part: every
                // third is a literal quote, and the part is open after the run only when the
                // count stands at one.
                int count = quoted ? 1 : 0;
                for (; i < line.size() && line[i] == u'"'; ++i) {
                    if (++count == 3) {
                        argument += u'"';
                        count = 0;
                    }
                }
                quoted = count == 1;
            } else {
                argument += line[i++];
            }
        }
        result.push_back(argument);
    }
    return result;
}

std::vector<std::string> argumentsFromCommandLine(std::u16string_view commandLine)
{
    const auto parts = splitCommandLine(commandLine);
    std::vector<std::string> arguments;
    for (std::size_t i = 1; i < parts.size(); ++i)
        arguments.push_back(Utf8FromUtf16(parts[i].c_str()));
    return arguments;
}

std::vector<std::string> argumentsFromArgv(int argc, const char *const *argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return arguments;
}

} // namespace vesk::runner
