// The twelve target types of the conversion windows, and the steps of one conversion that both
// windows run.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>

namespace sorvanta {

class Engine;
class Label;

enum TargetType {
    TargetTxt,
    TargetLrc,
    TargetSrt,
    TargetSsa,
    TargetKsc,
    TargetSnc,
    TargetUtf,
    TargetKrc,
    TargetQly,
    TargetSmiSingle,
    TargetSmiDual,
    TargetSrtFrames,
};
inline constexpr int TargetTypeCount = 12;

struct TargetTypeInfo {
    std::string_view caption;      // single-file window
    std::string_view batchCaption; // batch window
    std::string_view ext;          // extension of a suggested output name
    void (*write)(Engine &engine, const std::filesystem::path &target);
};
extern const std::array<TargetTypeInfo, TargetTypeCount> TargetTypes;

// The target type that a file name's extension (its last three characters, case ignored) names:
// the first of TXT to QLY whose extension it is, or single-line SMI for smi; -1 for any other.
int targetTypeForName(std::string_view name);

// The type labels of a conversion window: the chosen one orange and bold, every other white.
void markChosenType(Label (&labels)[TargetTypeCount], int chosen);

} // namespace sorvanta
