#include "x11/x11_display.h"

#include <QApplication>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvanta::testing {

void X11Environment::SetUp() {
    // The server writes its display number into the pipe once it takes connections.
    int ready[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    const std::string readyFd = std::to_string(ready[1]);
    const pid_t parent = getpid();
    server_ = fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
        // The server ends with the test program, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        // Of the pipe, only the end the server writes to stays open in it.
        fcntl(ready[1], F_SETFD, 0);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", readyFd.c_str(), "-screen", "0", "1024x768x24",
               "-nolisten", "tcp", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    std::string display;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n')
        display += c;
    close(ready[0]);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start; scripts/setup.sh installs it";
    setenv("DISPLAY", (":" + display).c_str(), 1);
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Windows drawn without OpenGL: these tests are about the keyboard, and the GL driver that Qt
    // loads and unloads again keeps allocations that the leak checker can no longer name.
    qputenv("QT_XCB_GL_INTEGRATION", "none");

    static int argc = 1;
    static char name[] = "test_x11";
    static char *argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
}

void X11Environment::TearDown() {
    delete app_;
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

} // namespace sorvanta::testing
