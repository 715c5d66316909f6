#pragma once

#include "platform/form.h"

namespace sorvanta {

// Never shown: plays the background music chosen in the options window once through, and stops
// it when it goes. It closes itself when no music is set or the music can't be played.
class FrmMusic : public Form {
public:
    FrmMusic();

    MediaPlayer MediaPlayer1;

private:
    void load();
};

} // namespace sorvanta
