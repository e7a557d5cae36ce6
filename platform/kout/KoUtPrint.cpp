/*
 * Formats a message and appends it, with its resource number and its arguments as text, to one
 * process-wide list that the kotest functions read and clear.
 */
#include "kout/KoUtPrint.h"

#include "kout/Format.h"
#include "kout/KoUtResource.h"
#include "kout/testing.h"

namespace {
std::vector<kotest::PrintedMessage>& printed() {
    static std::vector<kotest::PrintedMessage> messages;
    return messages;
}
} // namespace

int koutPrintf(const wchar_t* format, ...) {
    // A null format prints and records nothing.
    if (format == nullptr) {
        return 0;
    }
    va_list args;
    va_start(args, format);
    kout::Formatted formatted = kout::formatV(format, args);
    va_end(args);
    kotest::PrintedMessage message;
    message.resourceId = KoUtResource::findStringId(format);
    message.format = format;
    message.arguments = std::move(formatted.arguments);
    message.text = std::move(formatted.text);
    // Taken before the move below, which leaves message.text unspecified.
    int length = static_cast<int>(message.text.size());
    printed().push_back(std::move(message));
    return length;
}

namespace kotest {

const std::vector<PrintedMessage>& printedMessages() {
    return printed();
}

void clearPrintedMessages() {
    printed().clear();
}

} // namespace kotest
