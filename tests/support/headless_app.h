#pragma once

// A headless program for window tests: dialogs not expected, and expectations left unused, fail the
// running test. The program folder is a fresh temporary folder.
//
//     TEST(Convert, ConvertsLrcToSrt) {
//         TestApp app;
//         auto& w = app.show<FrmConvert>();
//         w.TxtIn.setText(app.path("song.lrc"));
//         app.expectMessage("Conversion completed.", Icon::Information, "Info");
//         w.CmdStart.click();
//     }

#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sorvanta::testing {

class TestApp : public HeadlessApp {
public:
    TestApp() {
        setFailureHandler([](const std::string &message) { ADD_FAILURE() << message; });
    }
    ~TestApp() override { verify(); }

    // A file of the program folder.
    std::string path(const std::string &name) const { return (folder() / name).string(); }
};

// A fixture that holds the program.
class HeadlessTest : public ::testing::Test {
protected:
    TestApp app;
};

inline std::string readBytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

#ifdef SORVANTA_TEST_DATA
// A file of this test folder's data.
inline std::string fixture(const std::string &name) {
    return readBytes(std::filesystem::path(SORVANTA_TEST_DATA) / name);
}
#endif

} // namespace sorvanta::testing
