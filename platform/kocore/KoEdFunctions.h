#pragma once
// Free functions of the host editor: file search, command activity, context
// menus, the idle hook and system variables.

#include "kodb/KoRbValue.h"
#include "win/WinTypes.h"

#include <cstddef>

class KoEdUIContext;
class KoRxClass;

// Command-activity bits of koedCommandActive.
inline constexpr int KOED_CMDACTIVE_COMMAND = 1;
inline constexpr int KOED_CMDACTIVE_SCRIPT = 4;
inline constexpr int KOED_CMDACTIVE_LISP = 32;

// Searches the host's search folders (an absolute name is taken as it is).
// 5100 found, with the path in result; -5001 not found; -5008 when the path
// does not fit in resultLength characters with its terminating zero (result
// is then empty).
int koedFindFile(const wchar_t* fileName, wchar_t* result, std::size_t resultLength);

// The command-activity word (the value of "CMDACTIVE").
int koedCommandActive();

// Registration answers false for a null context or one already registered
// (for that class); removal answers false when it was not registered.
bool koedAddDefaultContextMenu(KoEdUIContext* context, const void* appId, const wchar_t* name);
bool koedRemoveDefaultContextMenu(KoEdUIContext* context);
bool koedAddObjectContextMenu(KoRxClass* cls, KoEdUIContext* context, const void* appId);
bool koedRemoveObjectContextMenu(KoRxClass* cls, KoEdUIContext* context);

using KoEdIdleFunction = void (*)();
// False for a null function or one already registered / not registered.
bool koedRegisterOnIdleWinMsg(KoEdIdleFunction function);
bool koedRemoveOnIdleWinMsg(KoEdIdleFunction function);

// 5100 with the value; -5001 for an unknown or unreadable variable.
int koedGetVar(const wchar_t* name, KoRbValue* value);
// 5100 when stored; -5001 for an unknown variable or a value of another type.
// A successful write is announced to the editor reactors (sysVarChanged).
int koedSetVar(const wchar_t* name, const KoRbValue* value);
