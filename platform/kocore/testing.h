#pragma once
// Test control of the core library and the whole host: reset, search folders,
// the command-activity word, the registrations the module made, idle runs.

#include "win/WinTypes.h"

#include <string>
#include <vector>

class KoEdUIContext;
class KoRxClass;

namespace kotest {

// Folders koedFindFile searches, in order.
void setSearchFolders(std::vector<std::wstring> folders);
void setCommandActive(int bits);
// Without a document manager koDocManagerPtr answers null.
void setDocManagerMissing(bool missing);

struct DefaultMenuRecord {
    KoEdUIContext* context = nullptr;
    const void* appId = nullptr;
    std::wstring name;
};
struct ObjectMenuRecord {
    KoRxClass* cls = nullptr;
    KoEdUIContext* context = nullptr;
    const void* appId = nullptr;
};
const std::vector<DefaultMenuRecord>& defaultContextMenus();
const std::vector<ObjectMenuRecord>& objectContextMenus();

// Answers for the prompts of the commands that run next, first in first out.
// A prompt that finds the script empty answers cancel.
struct ScriptedAnswer {
    int status = 5100; // a Vorn::PromptStatus
    std::wstring text;
};
void pushAnswer(ScriptedAnswer answer);
const std::vector<ScriptedAnswer>& pendingAnswers();

int idleHandlerCount();
// Runs every registered idle handler once, as the host's idle loop does.
void runIdle();

// Without application services koapHostServices answers null.
void setHostServicesMissing(bool missing);
// Lookups of numbered host functions, and the numbers of the ones called, in order.
int hostFunctionLookups();
const std::vector<int>& hostFunctionCalls();
// The window qdsw_vornMainWnd answers.
void setHostMainWindow(HWND window);

// Every lockDocument and unlockDocument call, in order.
struct DocumentLockRecord {
    const void* document = nullptr;
    bool lock = true; // false: an unlock
    int mode = 0;     // the mode asked for, or the one restored by an unlock
    std::wstring globalCommandName;
    std::wstring localCommandName;
    bool granted = false;
};
const std::vector<DocumentLockRecord>& documentLocks();
// lockDocument refuses the mode (every mode with -1) until reset.
void refuseDocumentLocks(int mode, bool refused);

// Saves editor reactors vetoed since the reset.
int saveVetoes();

// The host's status object: every start and end, in order, with the text.
struct StatusObjectRecord {
    bool start = true; // false: an end
    std::wstring text;
};
const std::vector<StatusObjectRecord>& statusObjectLog();
// Without one koapStatusObject answers null.
void setStatusObjectMissing(bool missing);
void resetStatusObject();

// Loads the sibling annotation module "KoDim.zmx" into the process, with its
// "KoAnnoMonitorFinishUpdate" and, unless told otherwise,
// "KoAnnoMonitorUpdate"; each export counts its calls. Unloading it is
// kotest::removeInProcessLibraries.
void loadAnnotationModule(bool exportsMonitorUpdate = true);
int annotationMonitorUpdates();
int annotationMonitorFinishUpdates();
void resetAnnotationModuleCounts();

// The prompts, the command line, the message filters, the ribbon's data
// items and the document graphics (kocore/KoEdPromptTesting.h).
void resetPrompts();

// Resets the core library's state: registry entries put by modules, services,
// commands, editor and document-manager reactors, documents, menus, idle
// handlers, search folders, the activity word, the application services
// and their log, the main window, the status object and the annotation
// module's counts.
void resetKocore();

} // namespace kotest
