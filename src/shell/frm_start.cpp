#include "shell/frm_start.h"

#include "common/ini_file.h"
#include "engine/numbers.h"
#include "options/frm_music.h"
#include "options/frm_options.h"
#include "platform/app.h"
#include "shell/folder_lock.h"
#include "shell/frm_main.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace sorvanta {

namespace {
// The splash stays up for more than this many seconds.
constexpr float kMinimumSplashSeconds = 0.2f;
// The shortest wait for the rest of that time: the clock read in single precision moves in steps
// of a few milliseconds, so the last wait may find no time left to wait for.
constexpr float kShortestWaitSeconds = 0.001f;
} // namespace

bool probeWritable(const std::string &folder, double timeOfDay) {
    const auto n = static_cast<long long>(std::floor(timeOfDay)) % 1000;
    const std::filesystem::path probe =
        programFilePath(folder, "~vumo" + std::to_string(n) + ".tmp");
    std::ofstream file(probe, std::ios::binary | std::ios::trunc);
    if (!file.is_open())
        return false;
    file.close();
    const bool closed = !file.fail();
    std::error_code error;
    return std::filesystem::remove(probe, error) && closed;
}

FrmStart::FrmStart() {
    setBorderStyle(BorderStyle::None);
    setShowInTaskbar(false);
    setStartPosition(StartPosition::CenterScreen);
    setPicture("splash.png");
    move(0, 0, 7200, 4200);

    LblTip.move(360, 3240, 3000, 300);
    LblTip2.move(360, 3570, 4500, 300);
    for (Label *label : {&LblTip, &LblTip2}) {
        label->setForeColor(rgb(255, 255, 255));
        label->setTransparent(true);
    }

    onLoad = [this] { load(); };
}

void FrmStart::load() {
    Services &s = services();
    App &program = app();
    // Before anything of the folder is read: the copy already running there owns it.
    if (!lockProgramFolder(program)) {
        msgBox("Sorvanta is already running from this folder.", Icon::Exclamation);
        program.end();
        return;
    }
    setCaption("Sorvanta");
    LblTip.setText("Loading:");
    LblTip2.setText("User Configuration Files");
    const float started = single(s.timeOfDay());
    show();
    s.doEvents();

    if (musicIsSet(program.form<FrmOptions>().TxtMusic.text()))
        program.form<FrmMusic>();
    warnIfFolderUnwritable();

    LblTip2.setText("File Conversion Engines");
    s.doEvents();
    program.form<FrmMain>();
    LblTip2.setText("User Interface");

    // Events run while the splash waits out its minimum time; the processor sleeps meanwhile.
    for (float shown;
         (shown = std::fabs(single(s.timeOfDay()) - started)) <= kMinimumSplashSeconds;)
        s.wait(std::max(kMinimumSplashSeconds - shown, kShortestWaitSeconds));
    unload();
    program.show<FrmMain>();
}

void FrmStart::warnIfFolderUnwritable() {
    if (!probeWritable(services().programFolder(), services().timeOfDay()))
        msgBox("Note:\rThe folder that the software located is unwritable, this may cause some "
               "error.\r"
               "We strongly recommend you copy the software to a folder that can be written in.",
               Icon::Exclamation);
}

} // namespace sorvanta
