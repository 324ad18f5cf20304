// Under LeakSanitizer, the window tests keep every library loaded. SDL opens system libraries at run time (the
// X11 family, the GL driver, D-Bus) and closes them when it quits; blocks those libraries still hold in their
// own globals then lose their roots and show up as leaks of an "unknown module". With dlclose doing nothing the
// roots stay, and what is left to report is ours, apart from one known leak inside libdbus.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FREERUN_WINDOW_TESTS_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FREERUN_WINDOW_TESTS_SANITIZED 1
#endif

#ifdef FREERUN_WINDOW_TESTS_SANITIZED
extern "C" int dlclose(void*) { return 0; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
