// Leaks of system libraries that the window tests load and that are not ours to mend: D-Bus,
// which SDL's X11 driver talks to, keeps a connection buffer it never frees.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
