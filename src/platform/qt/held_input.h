#pragma once

#include <QObject>

namespace sorvanta {

// The user's input while the window's thread waits inside a handler (a player opening its file):
// events run meanwhile, so that the windows stay drawn and the core is answered, but no handler of
// the program may run inside the one that waits. Each click, key or close the user makes then is
// taken as it comes, with the widget it was meant for as that widget was at that moment, and given
// to that very widget once the wait is over, unless the widget no longer takes input by then (gone,
// hidden, disabled, behind a dialog). A click on an enabled button is never lost, and never lands
// on another control that has taken its place meanwhile (Start's click during Start's own reload on
// the Pause button that replaced it); a click on a disabled button does nothing, as ever.
class HeldInput : public QObject {
public:
    // Holds the user's input for the life of the object; nested ones hold it until the outermost
    // ends, which gives it on as soon as the program's events run again.
    HeldInput();
    ~HeldInput() override;
    HeldInput(const HeldInput &) = delete;
    HeldInput &operator=(const HeldInput &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace sorvanta
