#pragma once
// The core library's process-wide state, in one place so that a reset reaches all of it.

#include "kocore/KoApDocManager.h"
#include "kocore/KoEdCommandStack.h"
#include "kocore/KoEdFunctions.h"
#include "kocore/KoEditor.h"
#include "kocore/KoRxDictionary.h"
#include "kocore/KoRxDynamicLinker.h"
#include "kocore/testing.h"
#include "win/WinTypes.h"

#include <string>
#include <vector>

namespace kocore {

struct HostState {
    HostState();
    // Empties everything and puts the registry's host entries back.
    void reset();

    KoRxDictionary registry;
    KoRxDictionary services;
    KoEditor editor;
    KoEdCommandStack commands;
    KoRxDynamicLinker linker;
    KoApDocManager documents;
    bool documentManagerMissing = false;
    bool lockChangeVetoed = false;
    bool saveVetoed = false;
    int saveVetoes = 0;
    std::vector<kotest::DocumentLockRecord> documentLocks;
    std::vector<int> refusedLockModes;
    std::vector<std::wstring> searchFolders;
    std::vector<kotest::DefaultMenuRecord> defaultMenus;
    std::vector<kotest::ObjectMenuRecord> objectMenus;
    std::vector<KoEdIdleFunction> idleHandlers;
    std::vector<kotest::ScriptedAnswer> answers;
    bool hostServicesMissing = false;
    int hostFunctionLookups = 0;
    std::vector<int> hostFunctionCalls;
    HWND mainWindow = nullptr;
};

HostState& hostState();

} // namespace kocore
