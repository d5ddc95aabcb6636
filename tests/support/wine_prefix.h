// Real Wine for tests: a throwaway prefix per test, copied from one that `wine64 wineboot`
// makes once per test program (wineboot takes about ten seconds).
//
// Wine runs headless (DISPLAY unset), quiet (WINEDEBUG=-all), without the Mono and Gecko
// install dialogs, and with HOME inside the temporary folder. The links that a fresh prefix
// makes from the user's Desktop, Documents, ... into the home folder are real folders here,
// so nothing a test does lands in the real home folder. Each copy has its own wineserver,
// which the destructor kills.
#pragma once
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testsupport {

struct ProcessResult {
    int status = -1;  // exit status, or -1 when the program could not run or was killed
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs program with args (no shell), environment changed by setEnv ("NAME=value") and
// unsetEnv (names); waits for it and collects its output. With timeoutSeconds above 0 a
// program still running then is killed (status -1): a wait for Wine's processes has been
// seen to last for ever on a busy machine.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& setEnv = {},
                         const std::vector<std::string>& unsetEnv = {}, int timeoutSeconds = 0);

class WinePrefix {
public:
    static constexpr const char* kWine = "/usr/lib/wine/wine64";
    static constexpr const char* kWineserver = "/usr/lib/wine/wineserver64";

    // True when wine64 is installed; tests skip otherwise.
    static bool Available();

    WinePrefix();   // a fresh copy of the booted prefix; throws when wineboot fails
    ~WinePrefix();  // kills the prefix's wineserver, removes the folder

    // Host folder of the prefix (holds system.reg, user.reg, drive_c, ...).
    std::string Path() const { return dir_.Host("prefix"); }

    // wine64 with args in this prefix. The first call starts a persistent wineserver that
    // the later ones share (a second or so each instead of several); Stop ends it.
    ProcessResult Wine(const std::vector<std::string>& args) const;
    // wine64 reg args...
    ProcessResult Reg(const std::vector<std::string>& args) const;
    // Exports key with `wine64 reg export` and answers the .reg text as UTF-8.
    std::string Export(const std::string& key) const;

    // Ends the prefix's wineserver and waits until it is gone: the registry files then hold
    // what Wine did, and the files may be changed without Wine overwriting them. Call it
    // between Wine's work and reading or writing the files.
    void Stop() const;
    // Until the prefix's wineserver has exited (wineserver -w); the persistent one that Wine
    // started is ended as by Stop.
    void Wait() const;
    void Kill() const;  // wineserver -k

    std::vector<std::string> Environment() const;

private:
    TempDir dir_;
    mutable bool serverStarted_ = false;
};

}  // namespace testsupport
