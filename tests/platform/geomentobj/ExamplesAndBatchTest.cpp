// The bundled examples are what the generator makes, and views computed at
// once are the views computed one after the other.

#include "KernelFixtures.h"

#include "geomentobj/KoViewBatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>

// Runs the model generator as a child process in a scratch folder and compares its files byte by
// byte with the bundled ones, then compares a batch of views with the same views projected singly.
// The variable declared here is the C library's list of environment strings. It has to stand
// outside the unnamed namespace, where the declaration would name a different variable, and the
// first test copies it for the child.
extern char** environ;

namespace {

using namespace kernel_test;

// Binary mode keeps line ends untouched. A file that cannot be opened reads as an empty string.
std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ExampleModels, TheGeneratorWritesTheCommittedGeometryFiles) {
    const char* bin = std::getenv("KORV_BIN_DIR");
    ASSERT_NE(bin, nullptr) << "run through CTest, which names the programs' folder";
    const std::string program = (std::filesystem::path(bin) / "KoModelGenerator").string();
    const ScratchFolder scratch;
    const std::string folder = scratch.path("").string();
    // posix_spawn wants a null-terminated array of non-const pointers. They point into program and
    // folder, which must therefore live until the call.
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
    // OpenCascade's STEP writer keeps a few objects to the end of the program,
    // which a leak check of a sanitizer build would count against it.
    std::vector<std::string> variables{"ASAN_OPTIONS=detect_leaks=0"};
    // An ASAN_OPTIONS already set is left out, so the child finds that name only once.
    for (char** v = environ; *v; ++v)
        if (std::string_view(*v).rfind("ASAN_OPTIONS=", 0) != 0)
            variables.emplace_back(*v);
    // Pointers are gathered only after the list is complete, since a growing vector moves its
    // strings and would leave earlier pointers dangling.
    std::vector<char*> env;
    for (std::string& v : variables)
        env.push_back(v.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number directly, with 0 for success.
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit code means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* file : {"geometry/lbracket.step", "flange.step"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(bytesOf(scratch.path(file)), bytesOf(examplePath(file)));
    }
}

// Four views of the bracket (front, top, right, isometric), as the server
// computes an update of several views.
TEST(ViewBatch, ConcurrentViewsAreTheViewsComputedOneByOne) {
    const KoModelFile bracket = readExample("lbracket.kmodel");
    const KoGePoint3d target(30, 20, 20);
    // Each pair is the direction from the target towards the eye and the up direction. In the last
    // one they are perpendicular: -1 - 1 + 2 = 0.
    const std::pair<KoGeVector3d, KoGeVector3d> directions[] = {{{0, -1, 0}, {0, 0, 1}},
                                                                {{0, 0, 1}, {0, 1, 0}},
                                                                {{1, 0, 0}, {0, 0, 1}},
                                                                {{1, -1, 1}, {-1, 1, 2}}};
    // Jobs point at the bodies and do not own them, so the bracket must outlive the batch.
    std::vector<KoViewJob> jobs;
    for (const auto& [towardsEye, up] : directions)
        jobs.push_back({&bracket.bodies, {target + towardsEye * 100.0, target, up, 1.0, {}}});
    // A job without bodies and one with a negative scale share the batch with four good ones, so a
    // failing job must not disturb its neighbours.
    jobs.push_back({nullptr, {}});
    KoViewCamera invalid;
    invalid.scale = -1.0;
    jobs.push_back({&bracket.bodies, invalid});

    const std::vector<KoViewJobResult> results = KoViewBatch::project(jobs);
    ASSERT_EQ(results.size(), jobs.size());
    // Results stand in the order of their jobs: 0 to 3 are the good views, 4 and 5 the two that
    // fail.
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(results[i].status, KoKernel::Status::kOk) << results[i].message;
        std::vector<KoProjectedCurve> alone;
        ASSERT_EQ(KoViewProjector(jobs[i].camera).project(bracket.bodies, alone),
                  KoKernel::Status::kOk);
        ASSERT_EQ(results[i].curves.size(), alone.size());
        for (std::size_t k = 0; k < alone.size(); ++k) {
            // Compared position by position, so the order of the curves has to match as well.
            EXPECT_EQ(results[i].curves[k].edgeId, alone[k].edgeId);
            EXPECT_EQ(results[i].curves[k].visibility, alone[k].visibility);
            EXPECT_EQ(results[i].curves[k].kind, alone[k].kind);
            EXPECT_EQ(results[i].curves[k].faceNumber, alone[k].faceNumber);
            EXPECT_TRUE(sameCurve(*results[i].curves[k].curve, *alone[k].curve));
        }
    }
    EXPECT_EQ(results[4].status, KoKernel::Status::kUnsupported);
    EXPECT_EQ(results[5].status, KoKernel::Status::kInvalidView);
    EXPECT_TRUE(results[5].curves.empty());
}

} // namespace
