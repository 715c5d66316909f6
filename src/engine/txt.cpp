// TXT: the texts alone, after optional lines with the song's data.
#include "engine/engine.h"

namespace sorvanta {

void Engine::writeTXT(const std::filesystem::path &target) {
    write(Format::TXT, target, [&](LineWriter &out) {
        if (KeepHeader) {
            for (const auto &[label, value] : {std::pair{"Song:", &Title},
                                               {"Singer:", &Artist},
                                               {"Album:", &Album},
                                               {"Editor:", &Editor},
                                               {"Duration:", &Duration}})
                if (!value->empty()) {
                    out.add(label);
                    out.line(*value);
                }
        }
        for (int i = 1; i <= LineCount; ++i)
            out.lineWithBlanks(Entries[i].Text);
    });
}

} // namespace sorvanta
