#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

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
    X(command)                                                                                     \
    X(command_async)                                                                               \
    X(get_property)                                                                                \
    X(set_property)                                                                                \
    X(set_property_string)                                                                         \
    X(render_context_create)                                                                       \
    X(render_context_set_update_callback)                                                          \
    X(render_context_update)                                                                       \
    X(render_context_render)                                                                       \
    X(render_context_free)

// libmpv, loaded when a player first opens a file rather than linked: the library brings some two
// hundred others with it, which would cost every start of the program and every window that plays
// nothing. Each member is the libmpv function of its name with "mpv_" in front.
struct MpvLibrary {
#define SORVANTA_MPV_MEMBER(name) decltype(&::mpv_##name) name = nullptr;
    SORVANTA_MPV_FUNCTIONS(SORVANTA_MPV_MEMBER)
#undef SORVANTA_MPV_MEMBER
};

// The library, loaded and resolved on the first call and kept for the rest of the program; nullptr
// where it can't be loaded, the reason printed on the terminal once.
const MpvLibrary *mpvLibrary();

// A new core of the library; null when it can't be made. libmpv makes no core unless numbers are
// in the C form (LC_NUMERIC "C"), and the toolkit set every part of the locale from the user's
// environment when it started: numbers take the C form here, for the whole process, and every
// other part of the user's locale stays (the character set of text files, what the toolkit shows).
// Every player makes its core here, in the program, the tests and the benchmarks alike, whichever
// way its application was started and whatever set the locale since; the program itself reads and
// writes no number through the locale.
mpv_handle *createCore(const MpvLibrary &mpv);

// The library file that mpvLibrary loads from now on: for the tests, which name one that isn't
// there. Empty is the installed library again.
void setMpvLibraryFile(const std::string &file);

} // namespace sorvanta
