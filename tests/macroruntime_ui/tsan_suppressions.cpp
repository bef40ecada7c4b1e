// Reports the thread checker must leave out: Qt and the system libraries are not built for it,
// so their own locking (QThread's wait condition among them) is invisible to it. Built into the
// test program, so every way of starting it gets them.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libQt6Core.so.6\n"
         "called_from_lib:libQt6Gui.so.6\n"
         "called_from_lib:libQt6Widgets.so.6\n"
         "called_from_lib:libfontconfig.so.1\n";
}
