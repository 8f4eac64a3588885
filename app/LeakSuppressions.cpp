// Built only with the sanitizers. SDL's X11 driver opens a D-Bus connection
// for input methods and leaves libdbus's own global state for the program to
// free with dbus_shutdown(), which a program that never uses D-Bus itself
// has no business calling. That state is not ours to report, nor is the
// suppression worth a note on every exit (LSAN_OPTIONS still overrides).

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
