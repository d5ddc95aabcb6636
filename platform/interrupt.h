// A request from outside to stop (Ctrl+C, a termination signal, the console being
// closed), noted instead of ending the process, so that an install can undo what it did.
#pragma once

namespace plat {

// From now on such a request is noted rather than obeyed at once.
void CatchInterrupts();
// True once a request has come.
bool InterruptRequested();

}  // namespace plat
