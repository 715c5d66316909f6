#include "platform/qt/held_input.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace sorvanta {

namespace {

// One event of the user's, for the widget it was meant for.
struct Held {
    QPointer<QWidget> target;
    std::unique_ptr<QEvent> event;
    // The widget took input when the event came.
    bool tookInput = false;
};

struct Holding {
    int depth = 0;
    std::vector<Held> events;
    // The events are given on from a timer, once the program's events run again.
    bool givingScheduled = false;
};

Holding &holding() {
    static Holding state;
    return state;
}

// What the user does through the window system that may run a handler of the program's.
bool isUserInput(const QEvent &event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::Close:
        return event.spontaneous();
    // Sent by the toolkit for a key the user pressed, never of the program's own accord.
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

bool blockedByDialog(const QWidget &widget) {
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != widget.window() && !modal->isAncestorOf(&widget);
}

// The widget takes input now: it shows, is enabled, and no dialog stands in front of its window.
bool takesInput(const QWidget &widget) {
    return widget.isVisible() && widget.isEnabled() && !blockedByDialog(widget);
}

void scheduleGiving();

// Gives the held events on, in the order they came, to their widgets where those still take input.
// A widget behind a dialog that a handler has shown meanwhile gets its events once the dialog is
// gone.
void giveHeld() {
    Holding &state = holding();
    state.givingScheduled = false;
    if (state.depth > 0)
        return;
    std::vector<Held> events = std::move(state.events);
    state.events.clear();
    for (std::size_t i = 0; i < events.size(); ++i) {
        Held &held = events[i];
        if (!held.target || !held.tookInput)
            continue;
        if (blockedByDialog(*held.target) || state.depth > 0) {
            // Later, with the events after it; input the user makes meanwhile comes after them.
            state.events.insert(state.events.begin(), std::make_move_iterator(events.begin() + i),
                                std::make_move_iterator(events.end()));
            scheduleGiving();
            return;
        }
        if (takesInput(*held.target))
            QCoreApplication::sendEvent(held.target, held.event.get());
    }
}

void scheduleGiving() {
    Holding &state = holding();
    if (state.givingScheduled || state.events.empty())
        return;
    state.givingScheduled = true;
    // A dialog in front waits for the user: looked at again a little later.
    const int delayMs = QApplication::activeModalWidget() ? 50 : 0;
    QTimer::singleShot(delayMs, QCoreApplication::instance(), &giveHeld);
}

} // namespace

HeldInput::HeldInput() {
    if (holding().depth++ == 0 && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

HeldInput::~HeldInput() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    if (--holding().depth == 0)
        scheduleGiving();
}

bool HeldInput::eventFilter(QObject *watched, QEvent *event) {
    if (!watched->isWidgetType() || !isUserInput(*event))
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    holding().events.push_back(
        Held{widget, std::unique_ptr<QEvent>(event->clone()), takesInput(*widget)});
    // A close the window system asks for is put off, not done.
    if (event->type() == QEvent::Close)
        event->ignore();
    return true;
}

} // namespace sorvanta
