/*
 * Runs one conversion: the reader found for the source fills the engine, then the target type's
 * writer writes it out, with failures read from engine flags.
 */
#include "convert/conversion.h"

#include "convert/target_types.h"
#include "engine/engine.h"
#include "engine/formats.h"

namespace sorvanta {

ConversionResult convert(Engine &engine, const std::string &source, int targetType,
                         const std::string &target) {
    // Clearing first keeps the entries of an earlier file out of this one.
    engine.clear();
    const FileFormat *format = readerFormatFor(source);
    if (!format)
        return ConversionResult::UnsupportedSource;
    (engine.*format->read)(source);
    if (engine.ConvertFailed)
        return ConversionResult::ReadFailed;
    if (engine.KeepOffset)
        engine.doOffset(engine.Offset);
    engine.check10();
    TargetTypes[targetType].write(engine, target);
    return engine.WriteFailed ? ConversionResult::WriteFailed : ConversionResult::Converted;
}

} // namespace sorvanta
