/*
 * Runs a line-based script against a host module: a line is split into a verb and the rest,
 * performed, and followed by a report of what the module did meanwhile. Actions return 0 to go on,
 * 1 for a script error and 2 for a failed load; a value other than 0 ends the script. The reports
 * keep a position in each of the host's logs, so only new entries are printed. The mode must be
 * chosen before loading, as it decides whether a scripted service host exists. The client module
 * is released before the module it uses.
 */
#include "host/HostScript.h"

#include "host/ComApartment.h"
#include "host/DrawingContent.h"
#include "host/LayoutSvg.h"
#include "host/ModelSpaceSolids.h"
#include "host/PrivateObjectNamespace.h"
#include "host/RegistryReport.h"
#include "host/ServerInstall.h"
#include "host/ServerProcesses.h"
#include "kocore/KoApDocManager.h"
#include "kocore/KoDrawingFile.h"
#include "kocore/KoEdCommandStack.h"
#include "kocore/KoEdFunctions.h"
#include "kocore/KoEdPromptTesting.h"
#include "kocore/KoRxModule.h"
#include "kocore/testing.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbUndoHistory.h"
#include "kopal/KoPal.h"
#include "kopal/testing.h"
#include "kout/testing.h"
#include "velmirobj/KoDbViewRep.h"
#include "velmirobj/KoMerrowServiceHostScript.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"
#include "win/Library.h"
#include "win/MessageBox.h"
#include "win/Paths.h"
#include "win/Utf16.h"
#include "win/testing.h"
#include "wqhostableui/testing.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace kohost {

// The verbs and their arguments are described here by hand, while perform() and the methods behind
// it decide what is accepted, so a change to one needs the same change in the other.
const char* usage() {
    return R"(Usage: kohost [--module PATH] [--cloud] [--interop DIR] [SCRIPT]

Loads a module of the host, runs a script of host actions against it and
unloads it. Without SCRIPT the script is read from standard input.

Options:
  --module PATH  the module to load (default: KoVelmir.zmx beside kohost)
  --cloud        cloud-model mode (default: desktop mode)
  --interop DIR  the modelling product's interoperability folder, with the
                 model server in DIR/Bin (default: a private folder with the
                 model server found beside kohost; none there: not installed)
  --help         this text

Script lines (blank lines and lines starting with # are skipped):
  mode desktop|cloud    switch the mode; only while no module is loaded
  load                  load the module and send it start-up (message 1)
  unload                send the module unload (message 2) and free it
  list                  print what is registered: modules, commands with
                        group, flags and local name, services, runtime
                        classes, reactors, context menus, idle handlers
  command NAME          run a command by global or local name
  answer TEXT           queue typed input for the prompts of the next command:
                        a keyword, a text, a number or a point "x,y,z";
                        a jig takes "x,y;x,y;..." as pointer samples, the
                        last one the click;
                        "answer :cancel" and "answer :enter" queue those;
                        at a selection prompt a line of words: #<hex
                        handle> picks that entity, ALL, P (previous),
                        R (remove) and A (add) as the host knows them;
                        each prompt asked is printed with its resource
                        number, its text and the answer it took
  setvar NAME VALUE     set a system variable (an integer, or x,y,z)
  getvar NAME           print a system variable
  open FILE             open a document (it becomes current); a FILE that
                        does not exist gives a new drawing of that name
  close                 close the current document
  idle                  run the idle handlers once
  layout NAME           make the layout current, as a click on its tab
                        ("Model" for the model space)
  model-space FILE      put the solids of the model FILE (relative: to the
                        script's folder) into the current drawing's model
                        space; prints each solid's handle
  dialog BUTTON         the button (a number) that the next task dialog
                        shown answers; unanswered ones are cancelled
  base-view FILE X Y SCALE [ZONE X Y]...
                        a base view of the model FILE (relative: to the
                        script's folder) centred at X,Y on the
                        current layout at SCALE, and a projected view per
                        ZONE (1 right, counter-clockwise to 8 bottom right)
                        at its X,Y, made as another module makes them (the
                        client module KoViewClient.zmx beside the module);
                        prints the request's result
  undo, redo            undo or redo the current drawing's last change
  save [FILE]           save the current drawing (under FILE when given)
  drawing               print the current drawing's views: "layout NAME" per
                        paper layout, then per view rep "view-rep HANDLE type
                        T server-view ID viewport HANDLE border HANDLE
                        visible V hidden H" (handles in hexadecimal)
  svg FILE              draw the current layout into an SVG file: the paper,
                        viewports, view borders, visible lines solid and
                        hidden lines dashed

In cloud-model mode a stand-in of the cloud-model service host answers the
module from these lines (unscripted it has no folders, writes no scale,
renders no image and answers no):
  service folder PATH   the folder workingDirectory gives
  service bodies PATH   the folder bodyOverrideFolder gives
  service scale TEXT    queue a scale for getSourceScale; ":fail" queues
                        a failure
  service yes|no QUERY  the answer of a yes/no query (automationQueryA,
                        automationQueryB, isFlatPatternSource,
                        isViewSyncOnOpenEnabled, isOrientationSyncEnabled,
                        isAutoUpdateOnOpenForced, trailsOnRecompute,
                        suppressesRecoveryPrompt, needsViewRescan,
                        sourceViewOrientation)
  service image FILE X1 Y1 X2 Y2
                        renderPreviewImage copies FILE to the image path it
                        is given and answers the extents (X1,Y1)-(X2,Y2)
  service bend TEXT     the bend data the host gives

Output states each action, the messages the module printed (with their
resource numbers), message boxes and task dialogs it showed, the model servers it started
and that ended (and a load whose model server did not come up), the calls
the service host received (with their arguments), and the state after
loading.
A module still loaded at the end of the script is unloaded.

Exit status: 0 when the script ran, 1 on a script error, 2 when the module
failed to load.
)";
}

namespace {

// How long an unload waits for the model server to end.
constexpr int kServerExitWaitMs = 10000;
// The largest image file the service host renders from.
constexpr std::size_t kMaximumImageBytes = 64u << 20;

// Script lines and option paths are taken as UTF-8, while the host's functions take wide strings;
// names pass through here on their way to the host.
std::wstring wide(const std::string& text) {
    return win::fromUtf8(text);
}

// Holds the state of one script run: the positions reached in the host's logs, the model servers
// last seen, the scripted service host and the client module. It keeps references to the options,
// the install and the output stream, so these must outlive it.
class Runner {
public:
    Runner(const HostOptions& options, const ServerInstall& install, std::ostream& out)
        : mOptions(options), mInstall(install), mOut(out) {
        // The mode may already be cloud when the run starts, so the service host has to be in
        // place before the first line, even if the script has no mode line.
        followMode();
    }
    // The host keeps a plain pointer to the service host. It is cleared here because the
    // destructor's body runs before mServiceHost is destroyed, so the pointer never outlives the
    // object.
    ~Runner() { kotest::setMerrowServiceHost(nullptr); }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    int run(std::istream& script) {
        std::string line;
        int number = 0;
        while (std::getline(script, line)) {
            // Counted before blank and comment lines are skipped, so the number in an error
            // message is the line's place in the script as an editor shows it.
            ++number;
            std::istringstream words(line);
            std::string verb;
            // Reading a word skips leading blanks, so an indented # line is a comment too, and a
            // line of blanks gives no verb at all.
            if (!(words >> verb) || verb[0] == '#') {
                continue;
            }
            std::string rest;
            // The rest keeps its inner and trailing blanks, which lets file, layout and command
            // names contain spaces. With nothing after the verb the read fails and rest stays
            // empty, which the actions test for.
            std::getline(words >> std::ws, rest);
            mOut << "> " << line << "\n";
            int status = perform(verb, rest);
            // Reported before the status is looked at, so that a line that fails still shows the
            // prompts, messages and dialogs it caused.
            reportPrompts();
            reportOutput();
            if (status != 0) {
                if (status == 1) {
                    mOut << "script error on line " << number << "\n";
                }
                return finish(status);
            }
        }
        return finish(0);
    }

private:
    // Maps a verb to its action and passes on the action's status. Only load can give 2; an
    // unknown verb is a script error, so a misspelt line stops the run instead of being passed
    // over.
    int perform(const std::string& verb, const std::string& rest) {
        if (verb == "mode") {
            return setMode(rest);
        }
        if (verb == "load") {
            return load();
        }
        if (verb == "unload") {
            return unload();
        }
        if (verb == "list") {
            printRegistry(mOut);
            return 0;
        }
        if (verb == "command") {
            return command(rest);
        }
        if (verb == "answer") {
            return answer(rest);
        }
        if (verb == "setvar" || verb == "getvar") {
            return variable(verb, rest);
        }
        if (verb == "open") {
            return open(rest);
        }
        if (verb == "close") {
            return close();
        }
        if (verb == "service") {
            return service(rest);
        }
        if (verb == "base-view") {
            return baseView(rest);
        }
        if (verb == "undo" || verb == "redo") {
            return undoOrRedo(verb == "undo");
        }
        if (verb == "save") {
            return save(rest);
        }
        if (verb == "drawing") {
            return drawing();
        }
        if (verb == "svg") {
            return svg(rest);
        }
        if (verb == "layout") {
            return layout(rest);
        }
        if (verb == "model-space") {
            return modelSpace(rest);
        }
        if (verb == "dialog") {
            return dialog(rest);
        }
        if (verb == "idle") {
            kotest::runIdle();
            mOut << "ran " << kotest::idleHandlerCount() << " idle handler(s)\n";
            return 0;
        }
        mOut << "unknown action \"" << verb << "\"\n";
        return 1;
    }

    // Asks the host each time instead of keeping a flag, so the answer stays right when an unload
    // is refused.
    bool loaded() const { return korxAppIsLoaded(wide(mOptions.modulePath).c_str()); }

    int setMode(const std::string& mode) {
        // A loaded module may already have used the service host, and followMode() destroys that
        // host on the way to desktop mode, so the mode is fixed while a module is loaded.
        if (loaded() || (mode != "desktop" && mode != "cloud")) {
            mOut << "mode needs desktop or cloud, before the module is loaded\n";
            return 1;
        }
        kotest::setMerrowDoc(mode == "cloud");
        followMode();
        mOut << "mode: " << mode << "\n";
        return 0;
    }

    // Cloud-model documents have a service host; desktop ones have none.
    void followMode() {
        // Going to desktop mode takes the pointer from the host first and destroys the object
        // after. The call position returns to 0 because the next service host starts with an empty
        // log. Setting cloud mode again keeps the present host, along with the answers already
        // scripted for it.
        if (!koIsMerrowDoc()) {
            kotest::setMerrowServiceHost(nullptr);
            mServiceHost.reset();
            mHostCalls = 0;
        } else if (!mServiceHost) {
            mServiceHost = std::make_unique<kotest::ScriptedServiceHost>();
            kotest::setMerrowServiceHost(mServiceHost.get());
        }
    }

    // Scripts one answer of the service host. Each branch also tests its argument, so a scale
    // without text or a yes with an unknown query name falls through to the error at the end and
    // leaves the host as it was.
    int service(const std::string& line) {
        if (!mServiceHost) {
            mOut << "service needs cloud-model mode\n";
            return 1;
        }
        std::istringstream words(line);
        std::string what;
        words >> what;
        std::string rest;
        std::getline(words >> std::ws, rest);
        using Host = kotest::ScriptedServiceHost;
        Host::Query query{};
        if (what == "folder" || what == "bodies") {
            const KoString folder = KoString::fromUtf8(rest);
            what == "folder" ? mServiceHost->setWorkingDirectory(folder)
                             : mServiceHost->setBodyOverrideFolder(folder);
        } else if (what == "scale" && !rest.empty()) {
            // The first argument is the status the module will get: 1 with an empty text for a
            // failure, 0 with the text for a success. "service scale 1:2" therefore queues status
            // 0 and "1:2".
            rest == ":fail" ? mServiceHost->pushSourceScale(1, KoString())
                            : mServiceHost->pushSourceScale(0, KoString::fromUtf8(rest));
        } else if ((what == "yes" || what == "no") && Host::queryNamed(rest, query)) {
            mServiceHost->setAnswer(query, what == "yes");
        } else if (what == "image") {
            // Returns at once because serviceImage prints its own confirmation; going on would
            // print a second one.
            return serviceImage(rest);
        } else if (what == "bend") {
            mServiceHost->setBendData(rest);
        } else {
            mOut << "unknown service line \"" << line << "\"\n";
            return 1;
        }
        mOut << "service host: " << line << "\n";
        return 0;
    }

    int serviceImage(const std::string& rest) {
        std::istringstream words(rest);
        std::string file;
        double x1 = 0;
        double y1 = 0;
        double x2 = 0;
        double y2 = 0;
        std::vector<std::uint8_t> bytes;
        KoDbExtents extents;
        // The tests run in this order: the words must parse, then the file must be readable within
        // the limit of 64 * 1048576 = 67108864 bytes, then the extents must be accepted. The
        // service host is changed only after all three, so a bad line keeps the earlier image. The
        // file name ends at the first blank.
        if (!(words >> file >> x1 >> y1 >> x2 >> y2) ||
            !win::readFileBounded(file, kMaximumImageBytes, bytes) ||
            extents.set({x1, y1, 0.0}, {x2, y2, 0.0}) != Vorn::eOk) {
            mOut << "service image needs a readable FILE and extents X1 Y1 X2 Y2\n";
            return 1;
        }
        mServiceHost->setRenderedImage(std::move(bytes), extents);
        mOut << "service host: image " << rest << "\n";
        return 0;
    }

    // Returns 2 when the host refuses the module, which ends the script with an exit status of its
    // own. A model server that did not start is only noted, and the script goes on.
    int load() {
        std::filesystem::path module(mOptions.modulePath);
        // Set before the load, so that libraries the module needs are looked for in its own folder
        // first and then beside this program.
        kotest::setSearchFolders({wide(module.parent_path().string()), win::programFolder()});
        mOut << "loading " << mOptions.modulePath << " ("
             << (koIsMerrowDoc() ? "cloud-model" : "desktop") << " mode)\n";
        if (!korxLoadModule(wide(mOptions.modulePath).c_str(), true, false)) {
            mOut << "load failed\n";
            return 2;
        }
        mOut << "loaded\n";
        // Start-up only records a server that did not come up; the user is told.
        if (!koIsMerrowDoc() && mInstall.hasServerProgram() && ServerProcesses::running().empty())
            mOut << "  the model server did not start\n";
        return 0;
    }

    // A refused unload is printed but is no script error, so a script can show that the module
    // stays loaded. Calling it with no module loaded is one.
    int unload() {
        if (!loaded()) {
            mOut << "no module is loaded\n";
            return 1;
        }
        // Done even if the unload is then refused; the next base-view line loads the client again
        // through clientEntry().
        releaseClient();
        bool unloaded = korxUnloadModule(wide(mOptions.modulePath).c_str(), false);
        mOut << (unloaded ? "unloaded\n" : "unload refused; the module stays loaded\n");
        if (unloaded) {
            // The server ends on its own once the module let it go.
            for (pid_t server : mServers) {
                ServerProcesses::waitForExit(server, kServerExitWaitMs);
            }
        }
        return 0;
    }

    // Only a name the host does not know stops the script. A command that fails or is cancelled is
    // printed as failed and the script goes on, so failures can be scripted too.
    int command(const std::string& name) {
        if (name.empty()) {
            mOut << "command needs a name\n";
            return 1;
        }
        // Commands of a script run with the script bit of the activity word set.
        const int activity = koedCommandActive();
        // The script bit is added to the bits already set, and the old word is put back right
        // after the command, before any return below, so later lines do not inherit the bit.
        kotest::setCommandActive(activity | KOED_CMDACTIVE_SCRIPT);
        Vorn::ErrorStatus status = koedRunCommand(wide(name).c_str());
        kotest::setCommandActive(activity);
        if (status == Vorn::eInvalidId) {
            mOut << "unknown command " << name << "\n";
            return 1;
        }
        mOut << "command " << name << (status == Vorn::eOk ? " ended" : " failed") << "\n";
        // Answers left over mean that the command asked fewer prompts than the script expected.
        // They are reported but not removed here.
        if (!kotest::pendingAnswers().empty()) {
            mOut << kotest::pendingAnswers().size() << " scripted answer(s) not used\n";
        }
        return 0;
    }

    // Queues one answer without checking it, since only the prompt that takes it knows whether it
    // wants a keyword, a number or a point. The two words with a colon set a status in place of a
    // text.
    int answer(const std::string& text) {
        kotest::ScriptedAnswer scripted;
        if (text == ":cancel") {
            scripted.status = Vorn::eCancel;
        } else if (text == ":enter") {
            scripted.status = Vorn::eNone;
        } else {
            scripted.text = wide(text);
        }
        kotest::pushAnswer(scripted);
        return 0;
    }

    // Serves both verbs. The value is one word, so it ends at the first blank, and a missing one
    // stays empty and is refused by parseValue.
    int variable(const std::string& verb, const std::string& rest) {
        std::istringstream words(rest);
        std::string name;
        std::string value;
        words >> name >> value;
        KoRbValue record;
        if (verb == "getvar") {
            if (koedGetVar(wide(name).c_str(), &record) != Vorn::eNormal) {
                mOut << name << " cannot be read\n";
                return 1;
            }
            mOut << name << " = " << describe(record) << "\n";
            return 0;
        }
        // The value is parsed first, so a malformed one never reaches the host. The line printed
        // afterwards shows the value that was sent; it is not read back.
        if (!parseValue(value, record) ||
            koedSetVar(wide(name).c_str(), &record) != Vorn::eNormal) {
            mOut << "cannot set " << name << " to \"" << value << "\"\n";
            return 1;
        }
        mOut << name << " = " << describe(record) << "\n";
        return 0;
    }

    // A comma makes the value a point, otherwise it is a 16-bit integer. The record is written
    // even when the result is false, so callers must look at the result before using it.
    static bool parseValue(const std::string& text, KoRbValue& record) {
        double x = 0;
        double y = 0;
        double z = 0;
        char comma1 = 0;
        char comma2 = 0;
        std::istringstream in(text);
        if (text.find(',') != std::string::npos) {
            in >> x >> comma1 >> y >> comma2 >> z;
            record = KoRbValue::ofPoint(x, y, z);
            // The whole text has to be used up: "1,2,3" passes, "1,2" fails for want of a second
            // comma, and "1,2,3x" fails because the x is left over.
            return in && !in.rdbuf()->in_avail() && comma1 == ',' && comma2 == ',';
        }
        int value = 0;
        in >> value;
        record = KoRbValue::ofShort(static_cast<std::int16_t>(value));
        // The range is tested on the int, not on the narrowed number: 40000 would wrap to -25536
        // in the record, and is refused here.
        return in && in.rdbuf()->in_avail() == 0 && value >= -32768 && value <= 32767;
    }

    // Types other than point, string and real are printed as a short, so a record of a new type
    // needs its own branch. Reals and points come out with the stream's default of six significant
    // digits, 0.1234567 as 0.123457.
    static std::string describe(const KoRbValue& record) {
        std::ostringstream text;
        if (record.type == kRbPoint3d) {
            text << record.point[0] << "," << record.point[1] << "," << record.point[2];
        } else if (record.type == kRbString) {
            text << '"' << win::toUtf8(record.text) << '"';
        } else if (record.type == kRbReal) {
            text << record.realValue;
        } else {
            text << record.shortValue;
        }
        return text.str();
    }

    int open(const std::string& file) {
        KoApDocManager* documents = koDocManagerPtr();
        if (file.empty() || documents == nullptr) {
            mOut << "open needs a file name\n";
            return 1;
        }
        // Only a file that was read is "opened"; a name without a file is a
        // new drawing of that name.
        const std::wstring name = wide(file);
        // Asked before the document is opened, so the answer tells what was on disk when the line
        // began.
        const bool onDisk = kocore::drawingFileExists(name);
        if (documents->openDocument(name.c_str()) == nullptr) {
            mOut << "could not open " << file << "\n";
            return 1;
        }
        mOut << (onDisk ? "opened " : "new drawing ") << file << "\n";
        return 0;
    }

    int close() {
        KoApDocManager* documents = koDocManagerPtr();
        KoApDocument* current = documents ? documents->curDocument() : nullptr;
        if (current == nullptr) {
            mOut << "no document is open\n";
            return 1;
        }
        // The name is copied before the close, so that current is not used once the manager has
        // closed it.
        std::string name = win::toUtf8(current->fileName());
        documents->closeDocument(current);
        mOut << "closed " << name << "\n";
        return 0;
    }

    // The prompts asked since the last report and what each took.
    void reportPrompts() {
        const auto& asked = kotest::prompts();
        // mPrompts counts the records already printed, so each call goes on where the last one
        // stopped. This relies on the host's log only growing during the run.
        for (; mPrompts < asked.size(); ++mPrompts) {
            const kotest::PromptRecord& prompt = asked[mPrompts];
            mOut << "  prompt [" << prompt.resourceId << "] " << win::toUtf8(prompt.prompt)
                 << " -> ";
            switch (prompt.status) {
            case Vorn::eNormal:
                mOut << '"' << win::toUtf8(prompt.answer) << '"';
                break;
            case Vorn::eKeyword:
                mOut << "keyword \"" << win::toUtf8(prompt.answer) << '"';
                break;
            case Vorn::eNone:
                mOut << "Enter";
                break;
            case Vorn::eCancel:
                mOut << "cancel";
                break;
            default:
                mOut << "status " << prompt.status;
                break;
            }
            mOut << (prompt.fromCommandLine ? " (command line)" : "") << "\n";
        }
    }

    // The client module's entry: a base view and its projected views through
    // the module's exported view holder and request manager.
    using BaseViewEntry = HRESULT (*)(const wchar_t* model, double x, double y, double scale,
                                      int count, const int* zones, const double* xs,
                                      const double* ys);

    // Checks the line completely before it looks for the module, so a malformed line gives the
    // same message whether or not a module is loaded. The result of the request is printed but
    // never stops the script; only a bad line, a missing module or a missing client does.
    int baseView(const std::string& rest) {
        std::istringstream words(rest);
        std::string model;
        double x = 0;
        double y = 0;
        double scale = 0;
        if (!(words >> model >> x >> y >> scale)) {
            mOut << "base-view needs FILE X Y SCALE, then ZONE X Y per projected view\n";
            return 1;
        }
        std::vector<int> zones;
        std::vector<double> xs;
        std::vector<double> ys;
        int zone = 0;
        // Takes groups of three until no further number can be read. "1 200 150 3 100 250" gives
        // zones 1 and 3, and the three vectors stay equally long, as the entry function gets a
        // single count for all of them.
        while (words >> zone) {
            double px = 0;
            double py = 0;
            if (!(words >> px >> py)) {
                mOut << "base-view needs X Y after zone " << zone << "\n";
                return 1;
            }
            zones.push_back(zone);
            xs.push_back(px);
            ys.push_back(py);
        }
        // The loop also ends at a word that is not a number. Only the end of the line is accepted,
        // so a typing error does not silently drop the remaining views.
        if (!words.eof()) {
            mOut << "base-view: \"" << rest << "\" is not FILE X Y SCALE [ZONE X Y]...\n";
            return 1;
        }
        if (!loaded()) {
            mOut << "base-view needs the module loaded\n";
            return 1;
        }
        BaseViewEntry entry = clientEntry();
        if (!entry) {
            mOut << "base-view: no client module KoViewClient.zmx beside the module\n";
            return 1;
        }
        const std::filesystem::path file = scriptFile(model);
        // Without projected views the count is 0 and the three array pointers may be null.
        const HRESULT result =
            entry(wide(file.string()).c_str(), x, y, scale, static_cast<int>(zones.size()),
                  zones.data(), xs.data(), ys.data());
        char code[16];
        // The result is signed, so it is cast for the eight hexadecimal digits: E_FAIL prints as
        // 0x80004005. With the prefix and the closing zero that takes 11 of the 16 characters.
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
        mOut << "base-view result " << code << (SUCCEEDED(result) ? " (success)" : " (failure)")
             << "\n";
        return 0;
    }

    // Loads the client on first use and keeps it until releaseClient(). A failed load leaves
    // mClient null, so the next base-view line tries again. Null is returned for a missing file
    // and for a missing function alike.
    BaseViewEntry clientEntry() {
        if (!mClient) {
            const std::filesystem::path client =
                std::filesystem::path(mOptions.modulePath).parent_path() / "KoViewClient.zmx";
            mClient = LoadLibraryW(wide(client.string()).c_str());
        }
        return mClient ? reinterpret_cast<BaseViewEntry>(
                             GetProcAddress(mClient, "koViewClientBaseView"))
                       : nullptr;
    }

    // The client holds the module: it goes first.
    void releaseClient() {
        // The handle is set to null in the same step as it is given up, so a second call does
        // nothing and clientEntry() knows to load again.
        if (mClient)
            FreeLibrary(std::exchange(mClient, nullptr));
    }

    // A relative file of the script is read from the script's folder.
    std::filesystem::path scriptFile(const std::string& name) const {
        std::filesystem::path file(name);
        // With script folder "tests", "part.stp" becomes "tests/part.stp" and is then made
        // absolute. When no script folder is known, the current folder is the base; an absolute
        // name keeps its place.
        if (file.is_relative() && !mOptions.scriptFolder.empty())
            file = std::filesystem::path(mOptions.scriptFolder) / file;
        return std::filesystem::absolute(file);
    }

    int modelSpace(const std::string& name) {
        KoApDocument* current = currentDocument();
        if (current == nullptr || name.empty()) {
            mOut << "model-space needs a model file and an open document\n";
            return 1;
        }
        const std::filesystem::path file = scriptFile(name);
        std::vector<KoDbObjectId> solids;
        // An empty fault means success; otherwise it holds the reason, which is printed and ends
        // the script.
        const std::string fault = addModelSpaceSolids(current->database(), file, solids);
        if (!fault.empty()) {
            mOut << "model-space: " << fault << "\n";
            return 1;
        }
        mOut << "model space: " << solids.size() << " solid(s) from " << name << "\n";
        // Stream flags last until they are changed, so decimal is restored after each handle;
        // otherwise a later count of 16 would be printed as 10.
        for (const KoDbObjectId& solid : solids)
            mOut << "solid " << std::hex << std::uppercase << solid.handle().value() << std::dec
                 << std::nouppercase << "\n";
        return 0;
    }

    int layout(const std::string& name) {
        KoApDocument* current = currentDocument();
        KoDbLayoutManager* layouts = kodbLayoutManager();
        // The tests stand in this order because the last one uses both the layout manager and the
        // current document. An unknown layout name is a script error like a missing document, so
        // later lines cannot act on the wrong layout.
        if (current == nullptr || layouts == nullptr || name.empty() ||
            layouts->setCurrentLayout(wide(name).c_str(), current->database()) != Vorn::eOk) {
            mOut << "layout needs the name of a layout of the open drawing\n";
            return 1;
        }
        mOut << "layout " << name << " is current\n";
        return 0;
    }

    int dialog(const std::string& rest) {
        std::istringstream words(rest);
        int button = 0;
        // The number must end the line, so "dialog 6 7" is refused instead of quietly using 6.
        if (!(words >> button) || !words.eof()) {
            mOut << "dialog needs a button number\n";
            return 1;
        }
        kotest::scriptTaskDialogAnswer(button);
        return 0;
    }

    // Null both without a document manager and without an open document, so callers need a single
    // test.
    static KoApDocument* currentDocument() {
        KoApDocManager* documents = koDocManagerPtr();
        return documents ? documents->curDocument() : nullptr;
    }

    int undoOrRedo(bool undo) {
        KoApDocument* current = currentDocument();
        if (current == nullptr) {
            mOut << "no document is open\n";
            return 1;
        }
        KoDbUndoHistory& history = current->database()->undoHistory();
        const Vorn::ErrorStatus status = undo ? history.undo() : history.redo();
        // A step that cannot be done is printed and the script goes on; only a missing document is
        // a script error.
        mOut << (undo ? "undo" : "redo") << (status == Vorn::eOk ? " done" : ": nothing to do")
             << "\n";
        return 0;
    }

    int save(const std::string& file) {
        KoApDocument* current = currentDocument();
        if (current == nullptr) {
            mOut << "no document is open\n";
            return 1;
        }
        // Without a name the drawing is saved under its present one. The manager needs no test of
        // its own here, since the current document was obtained through it. A failed save is
        // printed but does not end the script.
        const std::wstring path = file.empty() ? current->fileName() : wide(file);
        const Vorn::ErrorStatus status = koDocManagerPtr()->saveDocument(current, path.c_str());
        mOut << (status == Vorn::eOk ? "saved " : "could not save ") << win::toUtf8(path) << "\n";
        return 0;
    }

    static const char* viewTypeName(int type) {
        switch (type) {
        case KoDbViewRep::kBaseView:
            return "base";
        case KoDbViewRep::kProjectedView:
            return "projected";
        case KoDbViewRep::kSectionView:
            return "section";
        case KoDbViewRep::kDetailView:
            return "detail";
        default:
            return "other";
        }
    }

    int drawing() {
        KoApDocument* current = currentDocument();
        if (current == nullptr) {
            mOut << "no document is open\n";
            return 1;
        }
        // A layout without views still prints its own line, so the output shows the paper layouts
        // read and not just those in use.
        for (const LayoutContent& layout : readDrawing(current->database())) {
            mOut << "layout " << layout.name.toUtf8() << "\n";
            for (const ViewRepContent& v : layout.viewReps) {
                // Handles are printed in hexadecimal and the type, server view and counts in
                // decimal, so the base is switched within the line. Uppercase stays on until the
                // end because it also has to cover the viewport and border handles.
                mOut << "view-rep " << std::hex << std::uppercase << v.handle.value() << std::dec
                     << " type " << viewTypeName(v.viewType) << " server-view " << v.serverView
                     << " viewport " << std::hex << v.viewport.value() << " border "
                     << v.border.value() << std::dec << std::nouppercase << " visible " << v.visible
                     << " hidden " << v.hidden << "\n";
            }
        }
        return 0;
    }

    int svg(const std::string& file) {
        KoApDocument* current = currentDocument();
        if (current == nullptr || file.empty()) {
            mOut << "svg needs a file name and an open document\n";
            return 1;
        }
        if (!writeLayoutSvg(current->database(), file)) {
            mOut << "could not write " << file << "\n";
            return 1;
        }
        mOut << "wrote " << file << "\n";
        return 0;
    }

    // Model servers started and ended since the last report.
    void reportServers() {
        const std::vector<pid_t> now = ServerProcesses::running();
        for (pid_t server : now) {
            if (std::find(mServers.begin(), mServers.end(), server) == mServers.end()) {
                mOut << "  model server started\n";
            }
        }
        for (pid_t server : mServers) {
            if (std::find(now.begin(), now.end(), server) == now.end()) {
                mOut << "  model server shut down\n";
            }
        }
        mServers = now;
    }

    // Messages, message boxes, model servers and service-host calls since
    // the last report.
    void reportOutput() {
        // Entries are grouped by kind and not by time: servers come first, then service-host
        // calls, messages, message boxes and task dialogs. Within a group the order is that of its
        // log.
        reportServers();
        if (mServiceHost) {
            const auto& calls = mServiceHost->calls();
            for (; mHostCalls < calls.size(); ++mHostCalls) {
                mOut << "  service host " << calls[mHostCalls].operation << "("
                     << calls[mHostCalls].arguments << ")\n";
            }
        }
        const auto& printed = kotest::printedMessages();
        for (; mPrinted < printed.size(); ++mPrinted) {
            std::string text = win::toUtf8(printed[mPrinted].text);
            // Strips line breaks from both ends and keeps those inside: "\nDone\n" loses its last
            // character, then its first. The test for empty comes first, because a message of line
            // breaks alone ends up empty and has no last character to look at.
            while (!text.empty() && (text.back() == '\n' || text.front() == '\n')) {
                text.erase(text.back() == '\n' ? text.size() - 1 : 0, 1);
            }
            mOut << "  message [" << printed[mPrinted].resourceId << "] " << text << "\n";
        }
        const auto& boxes = kotest::messageBoxes();
        for (; mBoxes < boxes.size(); ++mBoxes) {
            mOut << "  message box (style " << boxes[mBoxes].type << ") "
                 << win::toUtf8(boxes[mBoxes].text) << "\n";
        }
        reportTaskDialogs();
    }

    // Each task dialog shown: its entry, its substitutions and its answer.
    void reportTaskDialogs() {
        const std::vector<kotest::TaskDialogRecord> dialogs = kotest::taskDialogLog();
        for (; mDialogs < dialogs.size(); ++mDialogs) {
            const kotest::TaskDialogRecord& dialog = dialogs[mDialogs];
            // A dialog that was not shown is passed over for good, since the position moves on
            // here as well.
            if (!dialog.shown)
                continue;
            mOut << "  task dialog " << win::toUtf8(dialog.entry);
            for (const WqHostTaskDialogKeyValue& value : dialog.keyValues)
                mOut << " (" << win::toUtf8(value.key) << ": " << win::toUtf8(value.value) << ")";
            mOut << " -> " << dialog.answer << "\n";
        }
    }

    // Every way out of run() passes here, so a module left loaded is unloaded after a script error
    // too. After a failed load there is nothing to unload. The script's own status is returned
    // whatever the unload gave.
    int finish(int status) {
        if (status != 2 && loaded()) {
            mOut << "> (end of script) unload\n";
            unload();
            // The main loop has already ended, so what the module prints while unloading and the
            // end of its servers would otherwise go unreported.
            reportOutput();
        }
        return status;
    }

    const HostOptions& mOptions;
    const ServerInstall& mInstall;
    std::ostream& mOut;
    // The positions reached in the host's logs; the entries before them have been printed.
    std::size_t mPrompts = 0;
    std::size_t mPrinted = 0;
    std::size_t mBoxes = 0;
    std::size_t mDialogs = 0;
    // The servers running at the last report, not at this moment.
    std::vector<pid_t> mServers;
    std::unique_ptr<kotest::ScriptedServiceHost> mServiceHost;
    std::size_t mHostCalls = 0;
    // Null until a base-view line needs the client, and again after releaseClient().
    HMODULE mClient = nullptr;
};

} // namespace

int runScript(std::istream& script, const HostOptions& options, std::ostream& out) {
    if (options.cloud) {
        // Set before the Runner is made, as its constructor reads the mode to decide on the
        // service host.
        kotest::setMerrowDoc(true);
    }
    // These locals are destroyed in reverse order, so the Runner goes first, while the COM
    // apartment, the server install and the object namespace still exist. Keep the Runner last.
    PrivateObjectNamespace objects;
    ComApartment apartment;
    ServerInstall install(options.interopFolder);
    Runner runner(options, install, out);
    return runner.run(script);
}

} // namespace kohost
