/*
 * Plays the background music when loaded, taking the file from the options window's music box; an
 * unset box or a MediaError closes this window again.
 */
#include "options/frm_music.h"

#include "options/frm_options.h"
#include "platform/app.h"

namespace sorvanta {

FrmMusic::FrmMusic() {
    setCaption("Background Music - Sorvanta");
    MediaPlayer1.setVisible(false);
    onLoad = [this] { load(); };
}

void FrmMusic::load() {
    const std::string music = app().form<FrmOptions>().TxtMusic.text();
    if (!musicIsSet(music)) {
        unload();
        return;
    }
    try {
        MediaPlayer1.setURL(music);
        MediaPlayer1.controls.play();
    } catch (const MediaError &) {
        unload();
    }
}

bool musicIsSet(std::string_view music) {
    // "(Nomusic)" is what the options window shows for a stored "None".
    return !music.empty() && music != "(Nomusic)";
}

} // namespace sorvanta
