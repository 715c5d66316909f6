// Settings the sanitizer runtimes read at start, built into the test programs so that a test
// program run by hand reports as it does under ctest.

// Leaks inside system libraries that the Qt tests load (the sound server client, GLib, font
// configuration, the painting and off-screen window parts of Qt, the D-Bus client that Qt's X11
// platform starts): allocations the libraries keep for the life of the process. A leak of an object
// our own code allocates has no frame in these libraries and is still reported.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libpulse.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libfontconfig.so\n"
           "leak:libsrt-gnutls.so\n"
           "leak:libQt6Gui.so\n"
           "leak:libqoffscreen.so\n"
           "leak:libdbus-1.so\n"
           // glibc's newlocale never frees its copy of the folders that LOCPATH names (the tests
           // run with LOCPATH where the machine has no German locale of its own, and the text
           // codec asks newlocale for the user's character set): one allocation per process.
           "leak:argz_add_sep\n";
}

extern "C" const char *__ubsan_default_options() {
    return "print_stacktrace=1";
}
