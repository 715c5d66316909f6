#include "platform/qt/media_player.h"
#include "support/qt_app.h"
#include "support/scoped_locale.h"
#include "support/wav_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace sorvanta {
namespace {

using testing::kGermanLocale;
using testing::waitFor;

// A desktop's own locale, as the toolkit takes it from the environment at start, with a decimal
// comma: the player plays and seeks all the same, its numbers take the C form, and every other
// part of the locale stays the user's.
TEST(PlayerInTheUsersLocale, PlaysAndLeavesAllButNumbersAsTheUsers) {
    const testing::ScopedLocale german(kGermanLocale);
    if (!german.switched())
        GTEST_SKIP() << testing::kNoGermanLocale;
    QTemporaryDir dir;
    const std::string wav = dir.filePath("tone.wav").toStdString();
    testing::writeWav(wav, 5.0);
    QtMediaPlayer player;
    player.open(wav);
    player.pause();
    player.setPosition(2.25);
    ASSERT_TRUE(waitFor([&] { return std::abs(player.position() - 2.25) < 0.01; }));
    player.play();
    ASSERT_TRUE(waitFor([&] { return player.position() > 2.4; }));
    EXPECT_TRUE(player.failure().empty());

    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    for (const int category : {LC_CTYPE, LC_COLLATE, LC_TIME, LC_MONETARY, LC_MESSAGES})
        EXPECT_STREQ(std::setlocale(category, nullptr), kGermanLocale) << category;
}

} // namespace
} // namespace sorvanta
