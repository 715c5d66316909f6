#pragma once

#include <map>

namespace sorvanta {

// What the presses and releases of keys that the program hears tell the hotkey polls. A poll asks
// whether a key is down at that moment; a press that begins and ends between two polls would then
// be lost, so a press that no poll found down and that ended counts as down at the next poll, once.
// Key codes as in platform/types.h.
class KeyPresses {
public:
    void press(int keyCode);
    void release(int keyCode);
    // The program lost the focus and will hear no release of the keys held now: they count as
    // released, so that a press no poll found yet still counts once.
    void releaseAll();
    // Heard pressed and not yet released.
    bool held(int keyCode) const;
    // One poll of the key, whose state at this moment is `downNow`: down when so, or when a press
    // that no poll found down has ended since the last poll (that press is used up).
    bool poll(int keyCode, bool downNow);

private:
    struct Key {
        bool held = false;
        // The last poll found the key down; a press event arriving after it is that same press,
        // whose event was still on its way when the poll read the state.
        bool foundDown = false;
        // Pressed, and no poll has found it down yet.
        bool unfound = false;
        // That press ended: the next poll counts it.
        bool tap = false;
    };
    std::map<int, Key> keys_;
};

} // namespace sorvanta
