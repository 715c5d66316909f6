#pragma once

#include "support/qt_dialogs.h"
#include "support/qt_events.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace sorvanta::testing {

// One QApplication for the whole test program, made before the first test and gone after the last.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_qt";
        static char *argv[] = {name, nullptr};
        // Off screen, unless whoever runs the tests chose otherwise.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication *app_ = nullptr;
};

inline ::testing::Environment *const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace sorvanta::testing
