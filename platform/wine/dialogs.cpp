// The headless box of the Linux host: the window toolkit installs its own handler.
#include "platform/dialogs.h"

#include <cstdio>

#include "platform/textcodec.h"

namespace plat {

// Nobody reads the box on stderr: a question is answered No.
int DefaultMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    std::fprintf(stderr, "[%s] %s\n", Cp1250ToUtf8(caption).c_str(), Cp1250ToUtf8(text).c_str());
    return UnansweredBox(flags);
}

}  // namespace plat
