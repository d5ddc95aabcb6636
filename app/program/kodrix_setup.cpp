// kodrix-setup: the single-file installer. Its payload archive is appended to this
// program's file as the resource "ZIP" 1.
#include <string>
#include <vector>

#include "app/application.h"
#include "app/view/run_windows.h"

int main(int argc, char** argv) {
    app::SetWindowRunner(app::RunWindows);
    return app::Main(std::vector<std::string>(argv + 1, argv + argc));
}
