/*
 * Runs host programs with their output piped back and an optional time limit, and builds a Wine
 * prefix per test on top of that. One Template per process boots a prefix with wineboot, lazily
 * through BootedTemplate; each WinePrefix copies it into its own TempDir, hard-linking the files
 * under drive_c/windows. Calls to Wine share a wineserver started on first use and tracked by
 * serverStarted_, which Stop, Wait and the destructor end. Export runs reg export into the folder
 * and turns its UTF-16LE output into UTF-8.
 */
#include "support/wine_prefix.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace testsupport {

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& setEnv,
                         const std::vector<std::string>& unsetEnv, int timeoutSeconds) {
    ProcessResult result;
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) return result;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return result;
    }
    // argv points into argStore, so argStore must outlive execv; argv[0] is the program path
    // itself.
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        int devNull = open("/dev/null", O_RDONLY);
        // Standard input reads /dev/null, so a program that asks for input sees end of file
        // instead of waiting.
        if (devNull >= 0) dup2(devNull, 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // Daemons that the program starts must not hold the pipes open.
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
        for (const auto& name : unsetEnv) unsetenv(name.c_str());
        for (const auto& kv : setEnv) {
            auto eq = kv.find('=');
            // For an entry without '=', eq is npos and eq + 1 wraps to 0, so the whole entry
            // becomes both name and value.
            setenv(kv.substr(0, eq).c_str(), kv.substr(eq + 1).c_str(), 1);
        }
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; the parent then sees exit code 127.
        _exit(127);
    }
    // The parent drops its write ends so that end of file can arrive once the child side has
    // closed them.
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }
    // Both pipes at once, so a chatty stderr cannot block the child. The program is done when
    // it exits: processes it leaves behind (Wine's services) may hold the pipes for longer.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    auto drain = [&](int i) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(fds[i].fd, buffer, sizeof buffer)) > 0) sinks[i]->append(buffer, static_cast<size_t>(n));
        return n;  // 0 at the end, -1 when nothing more is there now
    };
    // Non-blocking reads let drain empty a pipe and return -1 instead of stalling the loop when
    // nothing more is waiting.
    for (int fd : {outPipe[0], errPipe[0]}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        // A timeoutSeconds of 0 never reaches this branch; status -1 marks the kill so the result
        // is -1 whatever signal was reported.
        if (timeoutSeconds > 0 && std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        // The 50 ms poll bounds how late an exit is noticed; its result is not needed because both
        // pipes are drained every round.
        poll(fds, 2, 50);
        for (int i = 0; i < 2; ++i) {
            // Only end of file closes a pipe; -1 from an emptied non-blocking pipe keeps it for
            // the next round.
            if (fds[i].fd >= 0 && drain(i) == 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
        // The loop ends when the child exits, even with pipes still open.
        if (waitpid(pid, &status, WNOHANG) == pid) break;
    }
    // One last drain picks up what the child wrote just before exiting; anything written later is
    // not collected.
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0) continue;
        drain(i);
        close(fds[i].fd);
    }
    // An exit code of 3 gives 3; death by a signal or by the timeout gives -1.
    result.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

namespace {

std::vector<std::string> WineEnv(const std::string& prefix, const std::string& home) {
    // An empty value disables mscoree and mshtml; d disables winemenubuilder.exe.
    return {"WINEPREFIX=" + prefix, "HOME=" + home, "WINEDEBUG=-all",
            "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
}

const std::vector<std::string> kUnsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"};

// The links that wineboot makes from the user's folders into the home folder become real
// (empty) folders.
void ReplaceUserLinks(const fs::path& prefix) {
    // Links are collected first, since removing entries while iterating would disturb the
    // iterator; the iterator does not follow links, so their targets are never walked.
    std::vector<fs::path> links;
    for (auto it = fs::recursive_directory_iterator(prefix / "drive_c" / "users");
         it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_symlink()) links.push_back(it->path());
    }
    for (const auto& link : links) {
        fs::remove(link);
        fs::create_directory(link);
    }
}

// The booted prefix, made once per process and removed at exit.
class Template {
public:
    Template() {
        fs::create_directory(dir_.Path() / "home");
        auto env = WineEnv(Prefix(), dir_.Host("home"));
        // Wine's first start has been seen to give up at once on a busy machine: once more
        // from nothing before giving up.
        ProcessResult boot;
        // A boot counts only with exit code 0 and system.reg on disk; boot.status starts at -1, so
        // at least one attempt runs.
        const auto booted = [&] { return boot.status == 0 && fs::exists(fs::path(Prefix()) / "system.reg"); };
        for (int attempt = 0; attempt < 2 && !booted(); ++attempt) {
            std::error_code ec;
            // Each attempt starts from an empty prefix, so a half-made one never carries over.
            fs::remove_all(Prefix(), ec);
            boot = RunProcess(WinePrefix::kWine, {"wineboot", "-i"}, env, kUnsetEnv, 300);
            // Waits up to 120 s for the boot's wineserver to end; if that wait fails or times out,
            // -k kills it.
            if (RunProcess(WinePrefix::kWineserver, {"-w"}, env, kUnsetEnv, 120).status != 0)
                RunProcess(WinePrefix::kWineserver, {"-k"}, env, kUnsetEnv, 60);
        }
        if (!booted())
            throw std::runtime_error("wineboot failed (" + std::to_string(boot.status) + "): " + boot.out + boot.err);
        ReplaceUserLinks(Prefix());
    }
    std::string Prefix() const { return dir_.Host("prefix"); }

private:
    TempDir dir_;
};

// call_once boots at most once even with threads; if the constructor throws, a later call tries
// again. The static unique_ptr removes the folder at exit.
const Template& BootedTemplate() {
    static std::unique_ptr<Template> instance;
    static std::once_flag once;
    std::call_once(once, [] { instance = std::make_unique<Template>(); });
    return *instance;
}

// Copies the prefix; the large, never-written files under drive_c/windows are hard links.
void CopyPrefix(const fs::path& from, const fs::path& to) {
    fs::create_directory(to);
    const fs::path windows = from / "drive_c" / "windows";
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator();
         ++it) {
        // lexically_relative works on the path text only, so links along the way are not resolved.
        const fs::path target = to / it->path().lexically_relative(from);  // links not followed
        if (it->is_symlink()) {
            fs::copy_symlink(it->path(), target);
        } else if (it->is_directory()) {
            fs::create_directory(target);
        } else {
            // For from/drive_c/windows/system32/x.dll rel is system32/x.dll, giving a hard link;
            // for from/user.reg it starts with .., so the file is copied.
            auto rel = fs::relative(it->path(), windows);
            bool underWindows = !rel.empty() && *rel.begin() != "..";
            // Hard links share data with the template, so files written in place here would change
            // every later copy; registry files and the users folders lie outside and are copied.
            if (underWindows)
                fs::create_hard_link(it->path(), target);
            else
                fs::copy_file(it->path(), target);
        }
    }
}

}  // namespace

bool WinePrefix::Available() { return access(kWine, X_OK) == 0 && access(kWineserver, X_OK) == 0; }

// Only the first WinePrefix in a process pays for wineboot; CopyPrefix creates Path() itself.
WinePrefix::WinePrefix() {
    fs::create_directory(dir_.Path() / "home");
    CopyPrefix(BootedTemplate().Prefix(), Path());
}

// The body runs before dir_ is destroyed, so the server ends before its folder is removed.
WinePrefix::~WinePrefix() { Stop(); }

std::vector<std::string> WinePrefix::Environment() const { return WineEnv(Path(), dir_.Host("home")); }

ProcessResult WinePrefix::Wine(const std::vector<std::string>& args) const {
    if (!serverStarted_) {
        // Through a shell, so that the daemon does not keep our output pipes open. It ends by
        // itself half a minute after the last Wine program, should Stop never come.
        RunProcess("/bin/sh", {"-c", "exec \"$0\" -p30 >/dev/null 2>&1 </dev/null", kWineserver}, Environment(),
                   kUnsetEnv);
        serverStarted_ = true;
    }
    return RunProcess(kWine, args, Environment(), kUnsetEnv);
}

ProcessResult WinePrefix::Reg(const std::vector<std::string>& args) const {
    std::vector<std::string> all{"reg"};
    all.insert(all.end(), args.begin(), args.end());
    return Wine(all);
}

void WinePrefix::Stop() const {
    Kill();
    // Kill goes first; -w then waits up to 60 s, and a failed or timed-out wait kills once more.
    if (RunProcess(kWineserver, {"-w"}, Environment(), kUnsetEnv, 60).status != 0) Kill();
    serverStarted_ = false;
}

std::string WinePrefix::Export(const std::string& key) const {
    // Each export reuses one file, removed first so that a failed export answers an empty string
    // rather than the previous text.
    const std::string out = dir_.Host("export.reg");
    std::error_code ec;
    fs::remove(out, ec);
    // Z: is the host's root in a fresh prefix.
    Reg({"export", key, "Z:" + out, "/y"});
    std::string raw;
    {
        FILE* f = fopen(out.c_str(), "rb");
        if (!f) return "";
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) raw.append(buffer, n);
        fclose(f);
    }
    // UTF-16LE with a byte-order mark -> UTF-8.
    std::string text;
    // Skips the FF FE mark when present; without it the bytes are still read as UTF-16LE from the
    // start.
    size_t i = (raw.size() >= 2 && raw[0] == '\xff' && raw[1] == '\xfe') ? 2 : 0;
    // A trailing odd byte is ignored, since i + 1 must be in range.
    for (; i + 1 < raw.size(); i += 2) {
        unsigned c = static_cast<unsigned char>(raw[i]) | static_cast<unsigned char>(raw[i + 1]) << 8;
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < raw.size()) {
            unsigned lo = static_cast<unsigned char>(raw[i + 2]) | static_cast<unsigned char>(raw[i + 3]) << 8;
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
            i += 2;
        }
        // The value picks the UTF-8 length: 0xE9 is below 0x800 and becomes C3 A9.
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | c >> 6);
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += static_cast<char>(0xE0 | c >> 12);
            text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | c >> 18);
            text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

void WinePrefix::Wait() const {
    // A waiting -w would last until the persistent server's idle timeout.
    if (serverStarted_)
        Stop();  // a persistent server would never end by itself
    else
        RunProcess(kWineserver, {"-w"}, Environment(), kUnsetEnv, 120);
}

// Environment carries WINEPREFIX, so -k reaches only this prefix's server.
void WinePrefix::Kill() const { RunProcess(kWineserver, {"-k"}, Environment(), kUnsetEnv, 60); }

}  // namespace testsupport
