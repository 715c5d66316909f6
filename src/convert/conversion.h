// The steps of one conversion, shared by the single-file and the batch window.
#pragma once

#include <string>

namespace sorvanta {

class Engine;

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
