#pragma once

#include "platform/form.h"

namespace sorvanta {

// SRT Maker Mode 1, step 2: marks each line's start and end against the playback and saves the SRT
// file. It takes the lines that the line list editor handed over in makesrt.tmp.
class FrmSrt_2 : public Form {
public:
    FrmSrt_2();
};

} // namespace sorvanta
