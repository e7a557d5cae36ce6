// Runs the stand-in host program as a user would.

#include "support/PlatformFixture.h"

#include "kodb/KoDbDatabase.h"
#include "win/Utf16.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The result of one kohost run. The status stays -1 when no process could be started, a value that
// matches none of the exit codes 0, 1 and 2 the tests expect.
struct HostRun {
    int status = -1;
    std::string output;
};

// In the folder given, when one is.
HostRun runHost(const std::string& arguments, const std::filesystem::path& folder = {}) {
    // popen passes on standard output alone, so 2>&1 puts error text into the same pipe, where the
    // searches and the failure messages can see it. The shell splits the arguments at spaces into
    // options and script path.
    std::string command = kotest::binaryFolder() + "/kohost " + arguments + " 2>&1";
    // The && keeps kohost from running in the wrong folder when cd fails. The folder stands in
    // single quotes, so its path must not hold one.
    if (!folder.empty())
        command = "cd '" + folder.string() + "' && " + command;
    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    std::size_t n;
    // The pipe is read to its end before pclose. Closing it sooner would cut the output short and
    // could end the child with SIGPIPE while it is still writing.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, n);
    }
    int raw = pclose(pipe);
    // pclose gives a wait status and not an exit code: on Linux, exit code 2 comes back as 512,
    // from which WEXITSTATUS takes the 2. If the shell did not exit normally there is no code to
    // take, and -1 stands for that.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string writeScript(const std::string& name, const std::string& text) {
    std::filesystem::path file = std::filesystem::temp_directory_path() / name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before kohost is started on it. A script of the same name is overwritten.
    std::ofstream(file) << text;
    return file.string();
}

std::string testModule() {
    return kotest::binaryFolder() + "/KoTestModule.zmx";
}

// examples/ of the source tree, found upwards from the binary folder.
std::filesystem::path examplesFolder() {
    // From /src/build/bin this tries /src/build/bin, /src/build and then /src. It looks for
    // desktop.kos inside the folder, so an examples folder without that script is passed over. A
    // relative path runs out as an empty one and ends the loop; the empty result tells the caller
    // that nothing was found.
    for (auto folder = std::filesystem::path(kotest::binaryFolder()); !folder.empty();
         folder = folder.parent_path()) {
        if (std::filesystem::exists(folder / "examples" / "desktop.kos")) {
            return folder / "examples";
        }
        // The parent of the root is the root itself, so without this test the loop would never end
        // there.
        if (folder == folder.parent_path()) {
            break;
        }
    }
    return {};
}

} // namespace

TEST(Kohost, RunsAScriptAgainstAModuleAndUnloadsItAtTheEnd) {
    // The script loads the module but never unloads it, so the unload lines expected below must
    // come from kohost's own clean-up at the end of the script.
    std::string script = writeScript("kohost-basic.kos", "load\nlist\ncommand KOTESTLOCAL\n"
                                                         "setvar CMDECHO 0\nopen a.dwg\nclose\n");
    HostRun run = runHost("--module " + testModule() + " " + script);
    EXPECT_EQ(run.status, 0) << run.output;
    // Each text is looked for on its own in the whole output, so this loop does not check the
    // order in which they appear.
    for (const char* expected :
         {"modules: KoTestModule.zmx", "KOTEST KOTESTCMD flags=0x0", "services: KOTESTSERVICE",
          "command KOTESTLOCAL ended", "message [0] test command ran", "CMDECHO = 0",
          "closed a.dwg", "(end of script) unload", "unloaded"}) {
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
    }
}

TEST(Kohost, PrintsEachPromptWithTheAnswerItTook) {
    // The keyword prompt takes "no" as typed (it is no keyword of the list);
    // the number prompt refuses "No" and takes 2.5.
    std::string script = writeScript("kohost-ask.kos", "load\nanswer no\nanswer No\nanswer 2.5\n"
                                                       "command KOTESTASK\ncommand KOTESTASK\n");
    HostRun run = runHost("--module " + testModule() + " " + script);
    EXPECT_EQ(run.status, 0) << run.output;
    // The message prints a status and a value for the keyword prompt, then the same for the number
    // prompt. Cancelled prompts give -5002 with an empty keyword and 0, which is why two spaces
    // stand after the first -5002.
    for (const char* expected :
         {"prompt [0] Go on? [Yes/No]:  -> \"no\"", "prompt [0] A number:  -> \"2.5\"",
          "message [0] asked 5100 no 5100 2.5",
          // The second run finds the script empty: every prompt answers cancel.
          "prompt [0] Go on? [Yes/No]:  -> cancel", "message [0] asked -5002  -5002 0"}) {
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
    }
}

// Status 1 means that a line of the script failed, and 2 that the module could not be loaded.
TEST(Kohost, ExitStatusTellsScriptErrorsAndLoadFailures) {
    struct Case {
        std::string script;
        std::string module;
        int status;
    };
    // The rows are set up so that one thing is wrong in each. CMDECHO takes 0 in another test, so
    // here it is the word that is refused; a drawing is opened first so that the layout is what is
    // missing. The missing model file is tried both with a drawing opened by the script and
    // without.
    const Case cases[] = {
        {"load\nfrobnicate\n", testModule(), 1},
        {"load\ncommand NOSUCHCOMMAND\n", testModule(), 1},
        {"load\nmode cloud\n", testModule(), 1},
        {"setvar CMDECHO lots\n", testModule(), 1},
        {"open a.dwg\nlayout NoSuchLayout\n", testModule(), 1},
        {"open a.dwg\nmodel-space /nonexistent/none.kmodel\n", testModule(), 1},
        {"model-space /nonexistent/none.kmodel\n", testModule(), 1},
        {"dialog yes\n", testModule(), 1},
        {"load\n", "/nonexistent/Missing.zmx", 2},
    };
    // The cases share one script file. That works because a run has ended before the next case
    // overwrites the file.
    for (const Case& c : cases) {
        HostRun run =
            runHost("--module " + c.module + " " + writeScript("kohost-case.kos", c.script));
        EXPECT_EQ(run.status, c.status) << c.script << run.output;
    }
    // Help needs neither a module nor a script and counts as success.
    HostRun help = runHost("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Script lines"), std::string::npos);
}

TEST(Kohost, DesktopExampleLoadsListsAndUnloadsTheModule) {
    std::filesystem::path examples = examplesFolder();
    ASSERT_FALSE(examples.empty());
    HostRun run = runHost("--module " + kotest::binaryFolder() + "/KoVelmir.zmx " +
                          (examples / "desktop.kos").string());
    EXPECT_EQ(run.status, 0) << run.output;
    // The count is matched as text, so registering another command in the module means changing
    // this line too.
    for (const char* expected : {"commands: 12", "KOCORVANE_COMMANDS VIEWSTD flags=0x2000000",
                                 "command VIEWSTD ended", "command VIEWUPDATE ended", "unloaded"}) {
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
    }
    // The cloud example is a run of its own, in a new kohost process, so nothing of the desktop
    // run carries over.
    HostRun cloud = runHost("--module " + kotest::binaryFolder() + "/KoVelmir.zmx " +
                            (examples / "cloud.kos").string());
    EXPECT_EQ(cloud.status, 0) << cloud.output;
    EXPECT_NE(cloud.output.find("idle handlers: 0"), std::string::npos) << cloud.output;
}

// The example places a base view of the bracket with two projected views,
// lists and draws them, takes them away with one undo and back with redo,
// and finds them again, tied to the same server views, in the saved drawing.
TEST(Kohost, DesktopExamplePlacesListsDrawsUndoesAndReopensViews) {
    std::filesystem::path examples = examplesFolder();
    ASSERT_FALSE(examples.empty());
    // No folder is given, so kohost runs in the folder of the test process and the script's
    // picture is written there. The relative file name read further down depends on this.
    HostRun run = runHost("--module " + kotest::binaryFolder() + "/KoVelmir.zmx " +
                          (examples / "desktop.kos").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("base-view result 0x00000000 (success)"), std::string::npos)
        << run.output;
    // The view-rep lines after each "drawing", by the action before it.
    std::vector<std::vector<std::string>> listings;
    std::istringstream lines(run.output);
    std::string line;
    bool listing = false;
    // A line starting with "> " names the next action. The "drawing" action opens a new listing,
    // and any other action closes it, so view-rep lines printed elsewhere are left out. A drawing
    // without views still adds an empty listing, which keeps the indexes below in step with the
    // script.
    while (std::getline(lines, line)) {
        if (line.rfind("> ", 0) == 0) {
            listing = line == "> drawing";
            if (listing)
                listings.emplace_back();
        } else if (listing && line.rfind("view-rep ", 0) == 0) {
            listings.back().push_back(line);
        }
    }
    // The four listings are taken after placing, undo, redo and reopening, in that order. The
    // count is asserted because the indexes below rely on it.
    ASSERT_EQ(listings.size(), 4u) << run.output;
    ASSERT_EQ(listings[0].size(), 3u) << run.output;
    // Returns the word after the given name: for "type" in a line holding "type base" that is
    // "base". A name that is absent, or is the last word, gives an empty string.
    const auto field = [](const std::string& text, const std::string& name) {
        std::istringstream words(text);
        std::string word;
        while (words >> word)
            if (word == name && words >> word)
                return word;
        return std::string();
    };
    EXPECT_EQ(field(listings[0][0], "type"), "base");
    EXPECT_EQ(field(listings[0][1], "type"), "projected");
    EXPECT_EQ(field(listings[0][2], "type"), "projected");
    for (const std::string& view : listings[0]) {
        EXPECT_NE(field(view, "server-view"), "0") << view;
        EXPECT_NE(field(view, "visible"), "0") << view;
    }
    EXPECT_TRUE(listings[1].empty()) << "undone";
    // Whole lines are compared, so redo and reopening must bring back the same values in every
    // printed field, the server view among them, and not merely three views.
    EXPECT_EQ(listings[2], listings[0]) << "redone";
    EXPECT_EQ(listings[3], listings[0]) << "reopened";

    std::ifstream svg("lbracket.svg");
    ASSERT_TRUE(svg) << "the picture is written where kohost runs";
    // The stream buffer iterator reads the characters as they are, white space included, and the
    // empty braces stand for the end of the stream.
    const std::string picture((std::istreambuf_iterator<char>(svg)), {});
    EXPECT_NE(picture.find("<svg"), std::string::npos);
    EXPECT_NE(picture.find("stroke-dasharray"), std::string::npos) << "hidden lines";
    std::size_t polylines = 0;
    // The search goes on one character after the last hit, so the same polyline is not counted
    // twice. More than three are required, which leaves room for the picture to change in detail.
    for (std::size_t at = picture.find("<polyline"); at != std::string::npos;
         at = picture.find("<polyline", at + 1))
        ++polylines;
    EXPECT_GT(polylines, 3u);
}

// VIEWBASE answered from the example script, run where kohost finds the
// examples as in the repository's root but writes into a folder of its own:
// the command ends with message 229 and the count 3, and the reopened
// drawing holds the base view and the three projected views, computed by the
// server and drawn; the model-space bodies make a base view and one
// projected view on a new layout, undone and redone as one step.
TEST(Kohost, ViewBaseExamplePlacesViewsFromTheScript) {
    const std::filesystem::path examples = examplesFolder();
    ASSERT_FALSE(examples.empty());
    // mkdtemp writes the folder's real name over the six X characters. The string must therefore
    // be writable, and it holds the usable path only after the call.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kohost-viewbase-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    // The script names its model by the relative path examples/models/lbracket.kmodel. The link
    // lets that path resolve from the new folder, while the files the script writes land beside
    // the link and not in the source tree.
    std::filesystem::create_directory_symlink(examples, root / "examples");
    const HostRun run = runHost(
        "--module " + kotest::binaryFolder() + "/KoVelmir.zmx " + "examples/viewbase.kos", root);
    // What the run left behind is gathered before the folder goes, and the folder goes before the
    // first assertion on the run, so a failing test leaves nothing on the disk. remove_all deletes
    // the link itself and does not follow it into the examples.
    const bool saved = std::filesystem::exists(root / "viewbase.dwg");
    std::ifstream svg(root / "viewbase.svg");
    const std::string picture((std::istreambuf_iterator<char>(svg)), {});
    std::filesystem::remove_all(root);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(saved);

    for (const char* expected :
         {"prompt [375] Source of the view [Model space/File/meRrow] <File>:  -> \"File\"",
          "prompt [311] Model file to draw (~ for the file dialog):  -> "
          "\"examples/models/lbracket.kmodel\"",
          "message [229] Base view and 3 projected view(s) created.",
          "message [229] Base view and 1 projected view(s) created."}) {
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
    }
    // Without this text, every answer in the script was taken by a prompt. A prompt that went
    // missing would leave its answer over and show up here.
    EXPECT_EQ(run.output.find("scripted answer(s) not used"), std::string::npos) << run.output;

    // The view-rep lines of each "drawing", by layout.
    std::vector<std::vector<std::string>> listings;
    std::istringstream lines(run.output);
    bool listing = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("> ", 0) == 0) {
            listing = line == "> drawing";
            if (listing)
                listings.emplace_back();
        } else if (listing && (line.rfind("view-rep ", 0) == 0 || line.rfind("layout ", 0) == 0)) {
            // The line is cut before the server view, so the comparisons below do not depend on
            // the numbers given by the server. Layout lines have no such field: find then returns
            // npos, and substr keeps the whole line.
            listings.back().push_back(line.substr(0, line.find(" server-view")));
        }
    }
    // In order: the reopened drawing, the drawing with the bodies placed, after undo, and after
    // redo.
    ASSERT_EQ(listings.size(), 4u) << run.output;
    const std::vector<std::string>& reopened = listings[0];
    // One layout line, one base view and three projected views make 5 lines.
    ASSERT_EQ(reopened.size(), 5u) << run.output;
    EXPECT_EQ(reopened[0], "layout Layout1");
    EXPECT_NE(reopened[1].find(" type base"), std::string::npos) << reopened[1];
    for (int i = 2; i < 5; ++i)
        EXPECT_NE(reopened[i].find(" type projected"), std::string::npos) << reopened[i];
    EXPECT_NE(picture.find("stroke-dasharray"), std::string::npos) << "hidden lines drawn";

    const std::vector<std::string>& bodies = listings[1];
    // Two layouts and two views make 4 lines. The new layout, Bodies, is at index 1 and its views
    // follow it.
    ASSERT_EQ(bodies.size(), 4u) << run.output;
    EXPECT_EQ(bodies[1], "layout Bodies");
    EXPECT_NE(bodies[2].find(" type base"), std::string::npos);
    EXPECT_NE(bodies[3].find(" type projected"), std::string::npos);
    EXPECT_EQ(listings[2], std::vector<std::string>{"layout Layout1"}) << "undone, layout and all";
    // Redo must bring back the layout as well as both views, in the same order.
    EXPECT_EQ(listings[3], bodies) << "redone";
}

namespace {

// "opened" only for a drawing file kohost read: a name without a file is a
// new drawing, and a file it cannot read is not opened at all.
TEST(Kohost, SaysOpenedOnlyForAFileItRead) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kohost-open-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    const std::string saved = (root / "saved.kdwg").string();
    // The good file is written by the database class itself, so kohost is given a drawing it can
    // really read.
    KoDbDatabase drawing;
    ASSERT_EQ(drawing.saveAs(win::fromUtf8(saved)), Vorn::eOk);
    const std::string damaged = (root / "damaged.kdwg").string();
    std::ofstream(damaged) << "not a drawing";
    // This is just a name; the file is never created.
    const std::string missing = (root / "missing.kdwg").string();

    const std::string script = (root / "open.kos").string();
    // The damaged file comes last, so the reports on the two files before it do not depend on
    // whether kohost goes on after a failing line.
    std::ofstream(script) << "open " << saved << "\nopen " << missing << "\nopen " << damaged
                          << "\n";
    const HostRun run = runHost("--module " + testModule() + " " + script);
    std::filesystem::remove_all(root);
    // The damaged file accounts for the failure, since a name without a file is reported as a new
    // drawing.
    EXPECT_EQ(run.status, 1) << run.output;
    for (const std::string& expected :
         {"opened " + saved, "new drawing " + missing, "could not open " + damaged})
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
    // The report "could not open" does not contain the word "opened", so it cannot trip this
    // search.
    for (const std::string& unexpected : {"opened " + missing, "opened " + damaged})
        EXPECT_EQ(run.output.find(unexpected), std::string::npos) << run.output;
}

} // namespace

// In cloud-model mode a scripted service host answers the module, and each
// call it received is reported after the action that made it; desktop mode
// has no service host.
TEST(Kohost, CloudModeHasAScriptedServiceHostThatReportsItsCalls) {
    // The process id keeps test processes that run side by side from overwriting each other's
    // script.
    const std::string name = "kohost-service-" + std::to_string(::getpid()) + ".kos";
    HostRun cloud = runHost("--module " + testModule() + " --cloud " +
                            writeScript(name, "service folder /designs/a b\n"
                                              "service scale 1:20\n"
                                              "load\ncommand KOTESTHOSTCMD\n"));
    EXPECT_EQ(cloud.status, 0) << cloud.output;
    // One unbroken text is searched for, so the order is checked too: the command ends, its
    // service calls are listed, then its message. The folder keeps its space, and the module gets
    // the scripted 1:20 back although it passed 1:1.
    EXPECT_NE(cloud.output.find("> command KOTESTHOSTCMD\n"
                                "command KOTESTHOSTCMD ended\n"
                                "  service host workingDirectory()\n"
                                "  service host getSourceScale(\"design\", \"1:1\")\n"
                                "  message [0] folder 0 /designs/a b, scale 0 1:20\n"),
              std::string::npos)
        << cloud.output;

    // This script has no service lines, because in desktop mode such a line is itself an error, as
    // the first case below shows.
    HostRun desktop = runHost("--module " + testModule() + " " +
                              writeScript(name, "load\ncommand KOTESTHOSTCMD\n"));
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    EXPECT_NE(desktop.output.find("message [0] no service host"), std::string::npos)
        << desktop.output;

    struct Case {
        std::string options;
        std::string line;
    };
    // The first case is a well-formed line in the wrong mode; the others run in cloud mode and
    // fail through the line itself.
    for (const Case& c : {Case{"", "service folder /x"}, Case{"--cloud", "service maybe x"},
                          Case{"--cloud", "service yes isNoQuery"},
                          Case{"--cloud", "service image /nonexistent/file 0 0 1 1"},
                          Case{"--cloud", "service scale"}}) {
        HostRun run = runHost("--module " + testModule() + " " + c.options + " " +
                              writeScript(name, c.line + "\n"));
        EXPECT_EQ(run.status, 1) << c.line << "\n" << run.output;
    }
    // The runs above all wrote to the same name, so one removal clears them.
    std::filesystem::remove(std::filesystem::temp_directory_path() / name);
}
