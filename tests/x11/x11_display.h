#pragma once

// A display of the test program's own, so that the keys a test presses reach neither another test
// program's windows nor the desktop of whoever runs the tests: an X server (Xvfb) started before
// the first test and ended after the last, with the QApplication on it through Qt's X11 platform.

#include <gtest/gtest.h>

#include <sys/types.h>

class QApplication;

namespace sorvanta::testing {

class X11Environment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    pid_t server_ = 0;
    QApplication *app_ = nullptr;
};

inline ::testing::Environment *const x11Environment =
    ::testing::AddGlobalTestEnvironment(new X11Environment);

} // namespace sorvanta::testing
