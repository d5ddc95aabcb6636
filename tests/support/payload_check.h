// The demo payload under resources/payload, compared with a folder it was installed into.
#pragma once
#include <filesystem>

namespace testsupport {

// Expects every folder and file of the payload in installed, each file byte for byte;
// answers how many entries the payload has.
int ExpectPayloadInstalled(const std::filesystem::path& installed);

}  // namespace testsupport
