// One copy of the program per program folder: a second copy started from the same folder says so
// and ends before it reads or writes anything there.
#include "shell/folder_lock.h"
#include "shell/frm_main.h"
#include "shell/frm_start.h"
#include "support/headless_app.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvanta {
namespace {

using testing::TestApp;
using testing::writeBytes;

constexpr const char *AlreadyRunning = "Sorvanta is already running from this folder.";

// A copy of the program started from the folder.
std::unique_ptr<TestApp> startFrom(const std::filesystem::path &folder, bool refused) {
    auto copy = std::make_unique<TestApp>();
    copy->setProgramFolder(folder.string());
    if (refused)
        copy->expectMessage(AlreadyRunning, Icon::Exclamation);
    copy->form<FrmStart>();
    EXPECT_EQ(copy->ended(), refused);
    EXPECT_EQ(copy->isLoaded<FrmMain>(), !refused);
    return copy;
}

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override { writeBytes(owner.folder() / "help.chm", "help"); }
    // Holds the folder that the copies share.
    TestApp owner;
    std::filesystem::path folder = owner.folder();
};

TEST_F(FolderLockTest, ASecondCopyFromTheSameFolderEnds) {
    std::unique_ptr<TestApp> first = startFrom(folder, false);
    startFrom(folder, true);
    // Another folder is another program.
    TestApp elsewhere;
    writeBytes(elsewhere.folder() / "help.chm", "help");
    startFrom(elsewhere.folder(), false);
    // Once the first copy has ended, the next one starts.
    first.reset();
    startFrom(folder, false);
}

TEST_F(FolderLockTest, ACopyThatWasKilledDoesNotKeepTheNextOneOut) {
    // Made before the fork, so that the child leaves nothing of its own behind when killed.
    HeadlessApp copy;
    copy.setProgramFolder(folder.string());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const char held = lockProgramFolder(copy) ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    startFrom(folder, true);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    startFrom(folder, false);
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
} // namespace sorvanta
