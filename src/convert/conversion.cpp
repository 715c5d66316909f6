#include "convert/conversion.h"

#include "convert/target_types.h"
#include "engine/engine.h"
#include "engine/text.h"

#include <string_view>

namespace sorvanta {

namespace {

using Reader = void (Engine::*)(const std::filesystem::path &);

Reader readerFor(const std::string &source) {
    static constexpr struct {
        std::string_view ext;
        Reader reader;
    } readers[] = {
        {"lrc", &Engine::readLRC}, {"srt", &Engine::readSRT}, {"utf", &Engine::readSRT},
        {"ssa", &Engine::readSSA}, {"ksc", &Engine::readKSC}, {"snc", &Engine::readSNC},
        {"smi", &Engine::readSMI}, {"krc", &Engine::readKRC}, {"qly", &Engine::readQLY},
    };
    const std::string ext = lowerAscii(right(source, 3));
    for (const auto &r : readers)
        if (r.ext == ext)
            return r.reader;
    return nullptr;
}

void write(Engine &engine, int targetType, const std::filesystem::path &target) {
    switch (targetType) {
    case TargetTxt:
        engine.writeTXT(target);
        break;
    case TargetLrc:
        engine.writeLRC(target);
        break;
    case TargetSrt:
    case TargetUtf:
        engine.writeSRT(target);
        break;
    case TargetSsa:
        engine.writeSSA(target);
        break;
    case TargetKsc:
        engine.writeKSC(target);
        break;
    case TargetSnc:
        engine.writeSNC(target);
        break;
    case TargetKrc:
        engine.writeKRC(target);
        break;
    case TargetQly:
        engine.writeQLY(target);
        break;
    case TargetSmiSingle:
        engine.writeSMI(target, 1);
        break;
    case TargetSmiDual:
        engine.writeSMI(target, 2);
        break;
    case TargetSrtFrames:
        engine.writeSRTframe(target);
        break;
    }
}

} // namespace

ConversionResult convert(Engine &engine, const std::string &source, int targetType,
                         const std::string &target) {
    engine.clear();
    const Reader reader = readerFor(source);
    if (!reader)
        return ConversionResult::UnsupportedSource;
    (engine.*reader)(source);
    if (engine.ConvertFailed)
        return ConversionResult::ReadFailed;
    if (engine.KeepOffset)
        engine.doOffset(engine.Offset);
    engine.check10();
    write(engine, targetType, target);
    return engine.WriteFailed ? ConversionResult::WriteFailed : ConversionResult::Converted;
}

} // namespace sorvanta
