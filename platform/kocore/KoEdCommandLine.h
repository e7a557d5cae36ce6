#pragma once
// Strings put on the current document's command line, for its next prompt
// (see KoEdPrompts.h), and the ribbon's data items.

// Appends the text to the current document's command-line queue; false
// without a current document or text.
bool koedSendMenuStringToExecute(const wchar_t* text, bool flag);

// Asks the ribbon to read its data items again.
void koedUpdateDataItems(bool all);
