#pragma once

#include "platform/app.h"
#include "platform/qt/qt_backend.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sorvanta {

// The program on the Qt backend with its folder, the help file in it, in a temporary folder; a
// message box is noted and answered at once instead of being shown.
class BenchProgram : public QtBackend, public App {
public:
    BenchProgram() : App(static_cast<Services &>(*this)) {
        std::ofstream(folder() / "help.chm") << "help";
    }
    std::filesystem::path folder() const { return dir_.path().toStdString(); }
    std::string programFolder() override { return folder().string(); }
    Answer messageBox(Form *, const std::string &text, Icon, Buttons,
                      const std::string &) override {
        messages.push_back(text);
        return Answer::Ok;
    }
    std::vector<std::string> messages;

private:
    QTemporaryDir dir_;
};

} // namespace sorvanta
