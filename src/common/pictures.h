#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sorvanta {

// A picture drawn by the program itself: pixels row by row from the top left, each 0xAARRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The splash's background, with the program's name.
Picture splashPicture();
// The main window's background: the name in the top band, calm waves near the bottom.
Picture mainPicture(int width, int height);
// The background of a tool window: the calm of the main window without the name.
Picture toolPicture(int width, int height);
// The batch window's background: white, with the calm of the tool windows in a band at the top.
Picture batchPicture(int width, int height, int bandHeight);
// The lyrics display's background: white, with the calm of the tool windows as a pale band at the
// bottom, so that dark and grey lines read well above it.
Picture showPicture(int width, int height);
// The program's icon, a rounded square.
Picture iconPicture(int size);

} // namespace sorvanta
