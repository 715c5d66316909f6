#include "common/layout_scaler.h"

#include "platform/app.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sorvanta {

namespace {

constexpr int ParkOffset = 75000;

// One record of either table. A window record holds the name and the client size; a control
// record holds its window's name, its place in that window's order of controls, and its geometry
// (for a line Y1, X1, Y2, X2 as top, left, height, width).
struct LayoutRecord {
    std::string name;
    std::size_t index = 0;
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    int clientHeight = 0;
    int clientWidth = 0;
};

// The records of every window resized so far and of its controls, kept as long as the program
// runs: records are only ever appended.
struct LayoutTables {
    std::vector<LayoutRecord> windows;
    std::vector<LayoutRecord> controls;
};

int unshiftLeft(int x) {
    return x < 0 ? x + ParkOffset : x;
}

int findFormLayout(const LayoutTables &tables, const Form &window) {
    for (std::size_t i = 0; i < tables.windows.size(); ++i)
        if (tables.windows[i].name == window.name())
            return static_cast<int>(i);
    return -1;
}

int findControlLayout(const LayoutTables &tables, std::size_t index,
                      const std::string &windowName) {
    for (std::size_t i = 0; i < tables.controls.size(); ++i)
        if (tables.controls[i].index == index && tables.controls[i].name == windowName)
            return static_cast<int>(i);
    return -1;
}

int registerControlLayout(LayoutTables &tables, const Control &c, std::size_t index,
                          const std::string &windowName) {
    LayoutRecord r{.name = windowName, .index = index};
    if (c.kind() == ControlKind::Line) {
        const auto &line = static_cast<const Line &>(c);
        r.top = line.y1();
        r.left = unshiftLeft(line.x1());
        r.height = line.y2();
        r.width = unshiftLeft(line.x2());
    } else {
        r.top = c.top();
        r.left = unshiftLeft(c.left());
        r.height = c.height();
        r.width = c.width();
    }
    tables.controls.push_back(std::move(r));
    return static_cast<int>(tables.controls.size()) - 1;
}

int registerFormLayout(LayoutTables &tables, const Form &window) {
    tables.windows.push_back({.name = window.name(),
                              .clientHeight = window.clientHeight(),
                              .clientWidth = window.clientWidth()});
    const auto &controls = window.controls();
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (findControlLayout(tables, i, window.name()) < 0)
            registerControlLayout(tables, *controls[i], i, window.name());
    return static_cast<int>(tables.windows.size()) - 1;
}

// The client size now as a whole percentage of the recorded one, the remainder dropped.
int percentOf(int now, int recorded) {
    return static_cast<int>(static_cast<std::int64_t>(now) * 100 / recorded);
}

int widthFactor(const LayoutTables &tables, int window, const Form &form) {
    return percentOf(form.clientWidth(), tables.windows[window].clientWidth);
}

int heightFactor(const LayoutTables &tables, int window, const Form &form) {
    return percentOf(form.clientHeight(), tables.windows[window].clientHeight);
}

// factor × recorded ÷ 100, the remainder dropped.
int scaled(int factor, int recorded) {
    return static_cast<int>(static_cast<std::int64_t>(factor) * recorded / 100);
}

// A parked control stays parked.
int park(int x, int current) {
    return current < 0 ? x - ParkOffset : x;
}

void scaleControl(Control &c, const LayoutRecord &r, int w, int h) {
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
    int record = findFormLayout(tables, window);
    if (record < 0) {
        // A window recorded with an empty client area could never be scaled.
        if (window.clientWidth() <= 0 || window.clientHeight() <= 0)
            return;
        record = registerFormLayout(tables, window);
    }
    const int h = heightFactor(tables, record, window);
    const int w = widthFactor(tables, record, window);
    const auto &controls = window.controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // A control added after the first record has none and is left where it is.
        const int r = findControlLayout(tables, i, window.name());
        if (r >= 0)
            scaleControl(*controls[i], tables.controls[r], w, h);
    }
}

} // namespace sorvanta
