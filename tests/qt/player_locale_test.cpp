#include "platform/qt/media_player.h"
#include "support/qt_app.h"
#include "support/scoped_locale.h"
#include "support/wav_file.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include <locale.h>

namespace sorvanta {
namespace {

using testing::kGermanLocale;
using testing::waitFor;

// Set for this test program run once more as a desktop program in a German locale.
constexpr const char *kInGermanDesktop = "SORVANTA_TEST_IN_GERMAN_DESKTOP";

// A desktop's own locale, with a decimal comma, as the program starts in it: the locale comes from
// the environment when the application starts, which is before any test runs, so the test program
// runs once more in that locale, with the test below. There numbers take the C form from the
// start, every other part of the locale stays the user's, and the player plays and seeks.
TEST(PlayerInTheUsersLocale, ADesktopsLocaleTakenAtStartKeepsNumbersInTheCForm) {
    if (locale_t german = newlocale(LC_ALL_MASK, kGermanLocale, nullptr))
        freelocale(german);
    else
        GTEST_SKIP() << testing::kNoGermanLocale;
    if (std::getenv(kInGermanDesktop))
        GTEST_SKIP() << "this is the run in the German locale";
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", kGermanLocale);
    environment.insert(kInGermanDesktop, "1");
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=PlayerInTheUsersLocale.InAGermanDesktop*"});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString printed = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << printed.toStdString();
    EXPECT_TRUE(printed.contains("[  PASSED  ] 1 test.") && !printed.contains("SKIPPED"))
        << printed.toStdString();
}

TEST(PlayerInTheUsersLocale, InAGermanDesktopNumbersAreInTheCFormFromTheStart) {
    if (!std::getenv(kInGermanDesktop))
        GTEST_SKIP() << "runs in the German locale, started by the test before";
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    for (const int category : {LC_CTYPE, LC_COLLATE, LC_TIME, LC_MONETARY, LC_MESSAGES})
        EXPECT_STREQ(std::setlocale(category, nullptr), kGermanLocale) << category;
    QTemporaryDir dir;
    const std::string wav = dir.filePath("tone.wav").toStdString();
    testing::writeWav(wav, 5.0);

    // Where something sets numbers to the user's form again, no player core is made, and the
    // player says why. (Set here before any core's threads run.)
    {
        const testing::ScopedLocale germanNumbers(kGermanLocale);
        QtMediaPlayer refused;
        EXPECT_THROW(refused.open(wav), MediaError);
        EXPECT_NE(refused.failure().find("LC_NUMERIC"), std::string::npos) << refused.failure();
    }
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");

    QtMediaPlayer player;
    player.open(wav);
    player.pause();
    player.setPosition(2.25);
    ASSERT_TRUE(waitFor([&] { return std::abs(player.position() - 2.25) < 0.01; }));
    player.play();
    ASSERT_TRUE(waitFor([&] { return player.position() > 2.4; }));
    EXPECT_TRUE(player.failure().empty());
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

} // namespace
} // namespace sorvanta
