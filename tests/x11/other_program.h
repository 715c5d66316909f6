#pragma once

#include <memory>

namespace sorvanta::testing {

// Another program on the test's display, with a connection and a window of its own, and the
// display's keyboard and mouse as a user's hands on them (the XTest extension): keys pressed
// through it go to whichever window has the focus, and clicks to whatever window is under the
// pointer, as a real keyboard's and mouse's do.
class OtherProgram {
public:
    OtherProgram();
    ~OtherProgram();

    // Shows its window and gives it the focus.
    void takeFocus();
    bool hasFocus() const;
    // Presses or lets go the function key (key codes as in platform/types.h), by the key code that
    // the display's keyboard mapping gives it; the server has taken it on return.
    void key(int keyCode, bool down);
    // Moves the pointer to the place on the screen and clicks the left button there; the server
    // has taken the click on return.
    void click(int x, int y);
    // Gives the function key to a key code that had no symbol and takes it from the key codes that
    // had it, as a user remapping a key does; key() presses the new one from then on.
    void moveKey(int keyCode);

private:
    struct Client;
    std::unique_ptr<Client> client_;
};

} // namespace sorvanta::testing
