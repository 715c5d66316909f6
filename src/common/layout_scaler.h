#pragma once

namespace sorvanta {

class Form;

// Keeps a resizable window's layout in proportion; called from the window's Resize event. The first
// call for a window (by name) records its client size and the geometry of each of its controls,
// for the life of the program; every call then places each control at its recorded geometry times
// the whole percentage (truncated) by which the client area's width or height differs from the
// recorded one. A control at a negative left counts as parked 75000 twips to the left of its place
// and stays parked. Whole-number arithmetic throughout; a first call while the client area is empty
// records nothing and moves nothing.
void resizeControls(Form &window);

} // namespace sorvanta
