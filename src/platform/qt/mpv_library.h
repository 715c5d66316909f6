#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

#include <chrono>
#include <string>

namespace sorvanta {

// The functions of libmpv that the player and its video view call.
#define SORVANTA_MPV_FUNCTIONS(X)                                                                  \
    X(client_api_version)                                                                          \
    X(create)                                                                                      \
    X(set_option_string)                                                                           \
    X(initialize)                                                                                  \
    X(terminate_destroy)                                                                           \
    X(observe_property)                                                                            \
    X(set_wakeup_callback)                                                                         \
    X(wait_event)                                                                                  \
    X(error_string)                                                                                \
    X(command_async)                                                                               \
    X(get_property)                                                                                \
    X(get_property_async)                                                                          \
    X(set_property_async)                                                                          \
    X(hook_add)                                                                                    \
    X(hook_continue)                                                                               \
    X(free)                                                                                        \
    X(render_context_create)                                                                       \
    X(render_context_set_update_callback)                                                          \
    X(render_context_update)                                                                       \
    X(render_context_render)                                                                       \
    X(render_context_free)

// libmpv, loaded when the first window with a player opens rather than linked: the library brings
// some two hundred others with it, which would cost every start of the program and every window
// that plays nothing. Each member is the libmpv function of its name with "mpv_" in front.
struct MpvLibrary {
#define SORVANTA_MPV_MEMBER(name) decltype(&::mpv_##name) name = nullptr;
    SORVANTA_MPV_FUNCTIONS(SORVANTA_MPV_MEMBER)
#undef SORVANTA_MPV_MEMBER
};

// The library, loaded and resolved on the first call and kept for the rest of the program; nullptr
// where it can't be loaded, the reason printed on the terminal once.
const MpvLibrary *mpvLibrary();

// Starts loading the library on a thread of its own, unless it is loaded or loading: the library
// brings some two hundred others, whose load takes a few seconds on a busy machine with a cold
// disk, during which a window whose player opens its first file could neither draw nor take a
// click. mpvLibrary then waits for that load, where it hasn't ended yet.
void loadMpvLibraryAhead();
// Whether mpvLibrary returns without waiting for a load on another thread; waits up to the time
// given for that load to end.
bool mpvLibraryLoaded(std::chrono::milliseconds wait);

// A new core of the library; null when it can't be made, with the reason. libmpv makes no core
// unless numbers are in the C form (LC_NUMERIC "C"), which the process keeps from the start of its
// application on (set where the toolkit has taken the user's locale, in mpv_library.cpp); every
// other part of the user's locale stays (the character set of text files, what the toolkit shows).
// Where something has changed the locale since, the core is refused with that reason rather than
// the locale set again while other threads run; the program itself reads and writes no number
// through the locale.
mpv_handle *createCore(const MpvLibrary &mpv, std::string &why);

// The library file that mpvLibrary loads from now on: for the tests, which name one that isn't
// there. Empty is the installed library again.
void setMpvLibraryFile(const std::string &file);

} // namespace sorvanta
