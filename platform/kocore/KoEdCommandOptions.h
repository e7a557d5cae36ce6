#pragma once
// How the running command was asked to behave: the version its caller
// requested and the dialog request of "(initdia)".

// The version the running command was started with; 0 when its caller
// asked for none.
int koedGetCommandVersion();
// Whether a dialog was requested for the next command, and the request
// replaced by useDialog.
bool koedInitDialog(bool useDialog);

namespace kotest {
// Reset with the prompts (kotest::resetPrompts): version 0, no request.
void setCommandVersion(int version);
void setInitDialog(bool requested);
} // namespace kotest
