/*
 * Checks that BrowseForFolder gives back the folder the headless app answers with, without a
 * trailing separator unless that folder is the root, and an empty string for a cancelled chooser.
 */
#include "common/folder_chooser.h"

#include "support/headless_app.h"

namespace sorvanta {
namespace {

class FrmOwner : public Form {};

TEST(BrowseForFolder, GivesTheFolderWithoutTrailingSeparatorExceptTheRoot) {
    const std::pair<const char *, const char *> cases[] = {
        {"/home/u/out", "/home/u/out"},
        {"/home/u/out/", "/home/u/out"},
        {"/", "/"},
        {"", ""}, // cancelled
    };
    testing::TestApp app;
    auto &w = app.show<FrmOwner>();
    for (auto [chosen, expected] : cases) {
        app.expectFolder("Please select folder to save the file...", chosen);
        EXPECT_EQ(BrowseForFolder(w, "Please select folder to save the file..."), expected);
    }
}

} // namespace
} // namespace sorvanta
