/*
 * Checks three naming helpers: how an output file name is proposed for a conversion, how an
 * extension is put on a chosen name, and how a target type is guessed from a name. Each row of the
 * suggestion table gives suggestOutputName four things: a source path, the text already in the
 * output box, the extension TargetTypes holds for the row's type, and a folder. The result must
 * match exactly. One test builds a real folder with a directory symlink, so that a source reached
 * by another path still counts as the source.
 */
#include "convert/output_names.h"
#include "convert/target_types.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace sorvanta {
namespace {

// One row of the suggestion table; what is streamed into the failure message so a failing row
// names itself.
struct NameCase {
    const char *what;
    const char *source;
    const char *output; // the output box before the type is chosen
    // An index into TargetTypes such as TargetLrc; only that entry's ext reaches
    // suggestOutputName.
    int type;
    const char *folder; // where a name made from the source goes
    const char *expected;
};

// The rows expect the last three characters to be treated as the extension, with no dot needed.
// '/a/readme' with txt gives '/a/reatxt', and a name shorter than three, such as 'ab', is replaced
// whole. When the result would name the source itself (same folder, same extension, compared
// without regard to case), '-new' goes before those three characters; otherwise only they are
// swapped. A typed name of five or more characters gets '.ext' appended, while one of four stays
// as typed.
const NameCase nameCases[] = {
    {"same type beside the source", "/a/x.lrc", "", TargetLrc, "/a/", "/a/x-new.lrc"},
    {"other type beside the source", "/a/x.lrc", "", TargetSrt, "/a/", "/a/x.srt"},
    {"user folder", "/a/x.lrc", "", TargetSrt, "/out/", "/out/x.srt"},
    {"user folder is the source's", "/a/x.lrc", "", TargetLrc, "/a/", "/a/x-new.lrc"},
    {"source without a folder", "x.lrc", "", TargetKrc, "", "x.krc"},
    {"later click swaps the extension", "/a/x.lrc", "/a/x-new.lrc", TargetSrt, "/a/",
     "/a/x-new.srt"},
    {"smi to single-line smi", "/a/x.smi", "", TargetSmiSingle, "/a/", "/a/x-new.smi"},
    {"smi to dual-line smi", "/a/x.smi", "", TargetSmiDual, "/a/", "/a/x-new.smi"},
    {"srt to srt", "/a/x.srt", "", TargetSrt, "/a/", "/a/x-new.srt"},
    {"srt with frames after srt keeps the name", "/a/x.srt", "/a/x-new.srt", TargetSrtFrames, "/a/",
     "/a/x-new.srt"},
    {"source without a three-letter extension", "/a/readme", "", TargetTxt, "/a/", "/a/reatxt"},
    {"typed name without extension", "/a/x.lrc", "/b/out", TargetLrc, "/a/", "/b/out.lrc"},
    {"typed name of four characters stays", "/a/x.lrc", "ab.c", TargetSrt, "/a/", "ab.c"},
    {"typed name of five characters takes the extension", "/a/x.lrc", "abcde", TargetSrt, "/a/",
     "abcde.srt"},
    {"an earlier -new", "/a/x-new.lrc", "", TargetLrc, "/a/", "/a/x-new-new.lrc"},
    {"-new one place before the extension", "/a/x-new1.lrc", "", TargetLrc, "/a/",
     "/a/x-new1-new.lrc"},
    {"source named in capitals", "/A/X.LRC", "", TargetLrc, "/A/", "/A/X-new.lrc"},
    {"typed name that is the source", "/a/x.lrc", "/a/X.LRC", TargetLrc, "/a/", "/a/X-new.lrc"},
    {"characters, not bytes", "/a/歌词.lrc", "", TargetSrt, "/a/", "/a/歌词.srt"},
    {"characters, not bytes, short name", "/a/歌词集", "", TargetTxt, "/a/", "/a/txt"},
    {"short name typed as the source", "ab", "", TargetLrc, "", "lrc"},
    {"three-character source of the same type", "/lrc", "", TargetLrc, "/", "/-newlrc"},
};

TEST(OutputNames, SuggestedForEachCase) {
    for (const NameCase &c : nameCases)
        EXPECT_EQ(suggestOutputName(c.source, c.output, TargetTypes[c.type].ext, c.folder),
                  c.expected)
            << c.what;
}

TEST(OutputNames, SourceReachedByAnotherPathGetsANewName) {
    namespace fs = std::filesystem;
    // mkdtemp fills the trailing XXXXXX in place, so it needs the string's writable buffer; the
    // filled-in path then becomes dir.
    std::string pattern = (fs::temp_directory_path() / "sorvanta-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path dir = pattern;
    fs::create_directory(dir / "songs");
    std::ofstream(dir / "songs" / "x.lrc") << "[00:01.00]a\r\n";
    // link points at songs, so dir/link/x.lrc is the source file reached under a second path.
    fs::create_directory_symlink(dir / "songs", dir / "link");
    const std::string source = (dir / "songs" / "x.lrc").string();
    // Three spellings of the source's own folder: through the link, with a doubled slash, and with
    // a dot part. Each must still count as the source's folder and give -new. With another
    // extension (the srt row) the name only swaps the extension. The expected text keeps the
    // folder exactly as written.
    const struct {
        const char *folder; // below dir
        const char *ext;
        const char *expected;
    } cases[] = {
        {"link/", "lrc", "link/x-new.lrc"},
        {"songs//", "lrc", "songs//x-new.lrc"},
        {"songs/./", "lrc", "songs/./x-new.lrc"},
        {"link/", "srt", "link/x.srt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(suggestOutputName(source, "", c.ext, (dir / c.folder).string()),
                  (dir / c.expected).string())
            << c.folder;
    // Reached even when an EXPECT above fails, since EXPECT does not end the test; only the
    // mkdtemp ASSERT returns before the folder exists.
    fs::remove_all(dir);
}

TEST(OutputNames, ExtensionPutOnAChosenName) {
    const struct {
        const char *name;
        const char *ext;
        const char *expected;
    } cases[] = {
        {"/b/out", "lrc", "/b/out.lrc"},
        {"/b/out", "utf", "/b/out.utf"},
        {"/b/out.srt", "utf", "/b/out.utf"},
        {"/b/out.ab", "lrc", "/b/out.ab.lrc"},
        {"/b/song.old.txt", "krc", "/b/song.old.krc"},
        {".ab", "lrc", ".ab.lrc"},
    };
    // Only a three-character part after the last dot is replaced (song.old.txt keeps .old); a
    // shorter part such as .ab keeps its dot and the extension is appended after it.
    for (const auto &c : cases)
        EXPECT_EQ(putExtension(c.name, c.ext), c.expected) << c.name;
}

TEST(TargetTypes, GuessedFromAnExtension) {
    const struct {
        const char *name;
        int type;
    } cases[] = {
        {"/b/song.txt", TargetTxt},
        {"/b/song.krc", TargetKrc},
        {"/b/song.SRT", TargetSrt},
        {"/b/song.utf", TargetUtf},
        {"/b/song.Smi", TargetSmiSingle},
        {"/b/song.qly", TargetQly},
        {"/b/song.doc", -1},
        {"/b/song", -1},
    };
    // The rows expect the extension to be matched without regard to case (SRT, Smi), smi to map to
    // the single-line SMI type, and -1 for an unknown extension or none.
    for (const auto &c : cases)
        EXPECT_EQ(targetTypeForName(c.name), c.type) << c.name;
}

} // namespace
} // namespace sorvanta
