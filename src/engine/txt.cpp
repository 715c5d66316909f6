// TXT: the texts alone, after optional lines with the song's data (shared with QLY).
#include "engine/engine.h"

namespace sorvanta {

void Engine::songLines(LineWriter &out) const {
    out.headerLine("Song:", Title);
    out.headerLine("Singer:", Artist);
    out.headerLine("Album:", Album);
    out.headerLine("Editor:", Editor);
}

void Engine::writeTXT(const std::filesystem::path &target) {
    write(Format::TXT, target, [&](LineWriter &out) {
        if (KeepHeader) {
            songLines(out);
            out.headerLine("Duration:", Duration);
        }
        for (int i = 1; i <= LineCount; ++i)
            out.lineWithBlanks(Entries[i].Text.str());
    });
}

} // namespace sorvanta
