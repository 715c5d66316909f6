#pragma once

#include "platform/form.h"

namespace sorvanta {

// The splash: the first window, whose load runs the whole start-up and ends by showing the
// main window.
class FrmStart : public Form {
public:
    FrmStart();

    Label LblTip;
    Label LblTip2;

private:
    void load();
    void warnIfFolderUnwritable();
};

// Whether a file can be created and deleted in the folder: the probe "~vumo<n>.tmp", n being the
// whole seconds of the time of day modulo 1000. Nothing is left behind.
bool probeWritable(const std::string &folder, double timeOfDay);

} // namespace sorvanta
