// Helper threads of the system's own, each waited for and closed in turn.
#include "platform/parallel.h"

#include <vector>

#include <windows.h>

namespace plat {

namespace {

DWORD WINAPI RunWork(void* work) noexcept {
    (*static_cast<const std::function<void()>*>(work))();
    return 0;
}

// The helper threads started, waited for when it goes, however the calling thread
// leaves: the work they run belongs to the caller.
class Helpers {
public:
    explicit Helpers(unsigned count) { handles_.reserve(count); }  // no allocation once one runs
    ~Helpers() {
        // One at a time: a single wait covers at most MAXIMUM_WAIT_OBJECTS handles.
        for (HANDLE helper : handles_) {
            ::WaitForSingleObject(helper, INFINITE);
            ::CloseHandle(helper);
        }
    }
    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;

    bool Start(const std::function<void()>& work) {
        void* shared = const_cast<std::function<void()>*>(&work);
        HANDLE helper = ::CreateThread(nullptr, 0, RunWork, shared, 0, nullptr);
        if (helper) handles_.push_back(helper);
        return helper != nullptr;
    }

private:
    std::vector<HANDLE> handles_;
};

}  // namespace

void RunInParallel(unsigned threads, const std::function<void()>& work) {
    Helpers helpers(threads > 1 ? threads - 1 : 0);
    for (unsigned t = 1; t < threads && helpers.Start(work); ++t) {
    }
    work();
}

unsigned ProcessorCount() {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

}  // namespace plat
