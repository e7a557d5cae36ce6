#pragma once
// The host platform library.

// True in cloud-model mode (the in-process back end), false in desktop mode.
bool koIsMerrowDoc();
