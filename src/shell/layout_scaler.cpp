/*
 * Scales every control of a window along with its client area. The first call for a window name
 * records its client size and each control's place in a table that the App keeps for the whole
 * run. Each later call takes the current client size as a percentage of the recorded one on each
 * axis. It then moves every control, matched by position in the window's list of controls, to its
 * recorded place times that percentage.
 */
#include "shell/layout_scaler.h"

#include "platform/app.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sorvanta {

namespace {

// A negative left marks a parked control: unshiftLeft adds this back when recording and park takes
// it off again when scaling, so -74550 records as 450 and at 120% comes back as 540 - 75000 =
// -74460.
constexpr int ParkOffset = 75000;

// A control's place as first recorded: Top, Left, Height, Width; for a line Y1, X1, Y2, X2.
struct ControlLayout {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
};

struct FormLayout {
    std::string name;
    int clientHeight = 0;
    int clientWidth = 0;
    std::vector<ControlLayout> controls; // in the form's order of controls
};

// The records of every window resized so far, kept as long as the program runs.
struct LayoutTables {
    std::vector<FormLayout> forms;
};

int unshiftLeft(int x) {
    return x < 0 ? x + ParkOffset : x;
}

ControlLayout recordOf(const Control &c) {
    if (c.kind() == ControlKind::Line) {
        const auto &line = static_cast<const Line &>(c);
        return {line.y1(), unshiftLeft(line.x1()), line.y2(), unshiftLeft(line.x2())};
    }
    return {c.top(), unshiftLeft(c.left()), c.height(), c.width()};
}

// Matched by name: the first record with the window's name is used.
const FormLayout *findFormLayout(const LayoutTables &tables, const Form &window) {
    for (const FormLayout &f : tables.forms)
        if (f.name == window.name())
            return &f;
    return nullptr;
}

const FormLayout &registerFormLayout(LayoutTables &tables, const Form &window) {
    FormLayout &f = tables.forms.emplace_back();
    f.name = window.name();
    f.clientHeight = window.clientHeight();
    f.clientWidth = window.clientWidth();
    for (const Control *c : window.controls())
        f.controls.push_back(recordOf(*c));
    return f;
}

// factor × recorded ÷ 100, the remainder dropped.
int scaled(int factor, int recorded) {
    // Widened to 64 bits so the product cannot overflow; for example 150 × 1005 / 100 gives 1507.
    return static_cast<int>(static_cast<std::int64_t>(factor) * recorded / 100);
}

int park(int x, int current) {
    return current < 0 ? x - ParkOffset : x;
}

void scaleControl(Control &c, const ControlLayout &r, int w, int h) {
    switch (c.kind()) {
    case ControlKind::Line: {
        auto &line = static_cast<Line &>(c);
        line.setEnds(park(scaled(w, r.left), line.x1()), scaled(h, r.top),
                     park(scaled(w, r.width), line.x2()), scaled(h, r.height));
        break;
    }
    case ControlKind::Timer: // has no place on the window
        break;
    default:
        c.move(park(scaled(w, r.left), c.left()), scaled(h, r.top), scaled(w, r.width),
               scaled(h, r.height));
    }
}

} // namespace

void resizeControls(Form &window) {
    auto &tables = window.app().shared<LayoutTables>();
    const FormLayout *layout = findFormLayout(tables, window);
    // A window with no client area yet is not recorded, since its zero size would become the
    // divisor of every later call.
    if (!layout) {
        if (window.clientWidth() <= 0 || window.clientHeight() <= 0)
            return;
        layout = &registerFormLayout(tables, window);
    }
    int w = static_cast<int>(static_cast<std::int64_t>(window.clientWidth()) * 100 /
                             layout->clientWidth);
    int h = static_cast<int>(static_cast<std::int64_t>(window.clientHeight()) * 100 /
                             layout->clientHeight);
    const auto &controls = window.controls();
    // Only as many controls as both lists hold are moved; controls past the recorded count keep
    // their place.
    for (std::size_t i = 0; i < controls.size() && i < layout->controls.size(); ++i)
        scaleControl(*controls[i], layout->controls[i], w, h);
}

} // namespace sorvanta
