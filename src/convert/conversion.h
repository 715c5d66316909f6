// The steps of one conversion, shared by the single-file and the batch window.
#pragma once

#include <string>

namespace sorvanta {

class Engine;

// The filter of the open dialogs: every format that a reader takes, then each on its own.
inline constexpr const char *SourceFilter =
    "All supported files (*.lrc, *.srt, *.ssa, *.smi, *.ksc, *.snc, *.utf, *.krc, *.qly)"
    "|*.lrc;*.srt;*.ssa;*.smi;*.ksc;*.snc;*.utf;*.krc;*.qly"
    "|LRC Lyrics Files (*.lrc)|*.lrc|SRT Subtitle Files (*.srt)|*.srt"
    "|SSA Subtitle Files (*.ssa)|*.ssa|Windows Media Player Subtitle Files (*.smi)|*.smi"
    "|Karaoke Builder Subtitle Files (*.ksc)|*.ksc|SNC Lyrics Files (*.snc)|*.snc"
    "|Ulead Subtitle Files (*.utf)|*.utf|KRC Subtitle Files (*.krc)|*.krc"
    "|QLY Lyrics Files (*.qly)|*.qly";

enum class ConversionResult {
    Converted,
    UnsupportedSource, // no reader for the source's extension; nothing was read
    ReadFailed,        // the reader reported its failure through the sink
    WriteFailed,       // the writer reported its failure through the sink
};

// Clears the engine's table, reads the source with the reader for its extension, applies the
// offset when KeepOffset is on, removes line feeds from the texts and writes the target with the
// writer of the target type. The options are the engine's as the window set them.
ConversionResult convert(Engine &engine, const std::string &source, int targetType,
                         const std::string &target);

} // namespace sorvanta
