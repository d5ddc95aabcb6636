/*
 * Makes a randomly named folder under the system's temporary folder, and on destruction removes it
 * with everything a test left inside, first giving the owner full rights on each entry so
 * read-only ones cannot block removal.
 */
#include "support/temp_dir.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace testsupport {

// A new folder of a random name (create_directory answers false for one that exists).
TempDir::TempDir() {
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "kxtest-";
        // Ten characters from 36 give 36^10 names, so 100 failed attempts in a row are unlikely;
        // the generator is static and shared by every TempDir in the process.
        for (int i = 0; i < 10; ++i) name += kDigits[random() % 36];
        std::error_code ec;
        if (std::filesystem::create_directory(base / name, ec)) {
            path_ = base / name;
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made in " + base.string());
}

TempDir::~TempDir() {
    std::error_code ec;
    // Read-only folders left by a test must not stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Links are skipped so that permissions never changes whatever they point to outside the
        // folder.
        if (!it->is_symlink(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Host(const std::string& relative) const {
    // An empty name answers the folder itself, because path_ / "" would add a trailing separator.
    return relative.empty() ? path_.string() : (path_ / relative).string();
}

}  // namespace testsupport
