#pragma once

#include "platform/form.h"

#include <string_view>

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

// Whether the options window's music box names music to play: neither "" nor "(Nomusic)".
bool musicIsSet(std::string_view music);

} // namespace sorvanta
