// The rules of the lyrics display that need no window: clock text, partner files, countdown and
// font sizes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvanta {

// The LRC clock text of a position in seconds, fields cut, not rounded: 61.237 gives "01:01.23". A
// position below 0 (nothing open) gives "00:00.00", and a position past the latest clock time shows
// that time.
std::string positionClockText(double seconds);

// The files that may go with a file of this path: its name with its own extension replaced by each
// of these in turn, the folders left alone ("/music.d/song.lrc" → "/music.d/song.mp3"). None for a
// name without an extension, such as "/music.d/song" or ".lrc".
std::vector<std::string> partnerFiles(const std::string &path,
                                      const std::vector<std::string_view> &extensions);
// The first of those that exists as a file.
std::optional<std::string> existingPartner(const std::string &path,
                                           const std::vector<std::string_view> &extensions);

// The whole seconds left of the start delay as the countdown shows them, after `elapsed` seconds.
double countdownSeconds(double delay, double elapsed);
std::string countdownText(double seconds);

// The point sizes that follow the height of the display's picture, in twips: the three lines, the
// buttons, and the clock with its caption. 0 for a size too small to set.
struct DisplayFontSizes {
    int lines = 0;
    int buttons = 0;
    int clock = 0;
    bool operator==(const DisplayFontSizes &) const = default;
};
DisplayFontSizes displayFontSizes(int pictureHeight);

} // namespace sorvanta
