// The toolkit keeps the fonts it opened (fontconfig patterns) until the process ends, by design;
// the leak checker is told so, and still reports anything else left behind.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libXft.so\n";
}
