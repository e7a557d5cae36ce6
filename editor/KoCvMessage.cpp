/*
 * Loads numbered strings, checks that their conversions match the texts given, and only then uses
 * them as formats. Both text and print rely on that check, and echo adds the CMDECHO test before
 * print.
 */
#include "editor/KoCvMessage.h"

#include "kout/Format.h"
#include "kout/KoUtPrint.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvSystemVariable.h"

#include <vector>

namespace {

// Whether the format takes exactly these texts: one "%s" for each.
bool takes(const KoString& format, std::size_t count) {
    // The calls below pass at most three texts.
    if (count > 3)
        return false;
    const std::vector<std::wstring> conversions = kout::conversions(format.str());
    if (conversions.size() != count)
        return false;
    // Each argument is a wide string pointer, so another conversion, such as %d, would misread it.
    for (const std::wstring& conversion : conversions)
        if (conversion != L"%s")
            return false;
    return true;
}

const wchar_t* at(std::initializer_list<KoString> arguments, std::size_t index) {
    // Lets print pass three arguments whatever the count; printf-style formatting ignores those
    // beyond the conversions.
    return index < arguments.size() ? arguments.begin()[index].kwsz() : L"";
}

} // namespace

namespace KoCvMessage {

KoString text(unsigned id, std::initializer_list<KoString> arguments) {
    const KoString format = KoCorvaneUtil::loadResourceString(id);
    if (!takes(format, arguments.size()))
        return format;
    switch (arguments.size()) {
    case 0:
        return KoString::format(format.kwsz());
    case 1:
        return KoString::format(format.kwsz(), at(arguments, 0));
    case 2:
        return KoString::format(format.kwsz(), at(arguments, 0), at(arguments, 1));
    default:
        return KoString::format(format.kwsz(), at(arguments, 0), at(arguments, 1),
                                at(arguments, 2));
    }
}

void print(unsigned id, std::initializer_list<KoString> arguments) {
    const KoString format = KoCorvaneUtil::loadResourceString(id);
    // The resource itself is the format, so that the print names its number.
    if (takes(format, arguments.size())) {
        koutPrintf(format.kwsz(), at(arguments, 0), at(arguments, 1), at(arguments, 2));
        return;
    }
    // Here the string does not fit its texts, so it is printed as data and its percent signs are
    // not read as conversions.
    koutPrintf(L"%s", text(id, arguments).kwsz());
}

void echo(unsigned id, std::initializer_list<KoString> arguments) {
    if (isEchoOn())
        print(id, arguments);
}

bool isEchoOn() {
    const std::optional<std::int16_t> echo = KoCv::readShortVariable(L"CMDECHO");
    // A variable that cannot be read counts as off.
    return echo && *echo != 0;
}

} // namespace KoCvMessage
