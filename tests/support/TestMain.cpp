// The main of every test program: the whole run happens inside a private
// folder of its own, so tests never write into the user's files, and the
// model servers it starts keep the call log that tests read.

#include "support/PrivateRunFolder.h"

#include "modelserver/testing.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const kotest::PrivateRunFolder folder;
    if (folder.path().empty()) {
        std::perror("no private folder for the test run");
        return 1;
    }
    kotest::setServerCallLog(true);
    return RUN_ALL_TESTS();
}
