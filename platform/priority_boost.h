// Raises the calling thread's scheduling as far as the host allows, for the lifetime of
// the object, and restores it afterwards. The process's priority class maps to the
// thread's nice value, the thread's priority to its real-time FIFO scheduling.
#pragma once

namespace plat {

class PriorityBoost {
public:
    PriorityBoost();
    ~PriorityBoost();  // thread priority first, then the nice value, as they were
    PriorityBoost(const PriorityBoost&) = delete;
    PriorityBoost& operator=(const PriorityBoost&) = delete;

private:
    int savedNice_ = 0;
    int savedPolicy_ = 0;
    int savedPriority_ = 0;
    bool niceSaved_ = false;
    bool schedSaved_ = false;
};

}  // namespace plat
