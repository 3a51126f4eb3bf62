// What LeakSanitizer is to leave out of its report in the Qt test programs: fontconfig,
// under Qt's fonts, keeps its configuration for the whole process and frees none of it
// at exit. Read only by a sanitizer build; any other ignores the function.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
