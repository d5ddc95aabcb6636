// A record of the machine, to compare before and after a change: the registry trees that
// the product touches (HKEY_CURRENT_USER and HKEY_CLASSES_ROOT, every key, value, type
// and data) and a file tree with sizes. Two records are equal when nothing differs.
#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

// One line per key and per value, keys in name order (ignoring case, as the registry
// sorts them), values in name order; without the keys that Wine itself keeps while
// programs run (named, with the reason, in machine_record.cpp).
std::string RecordRegistry();

// One line per file ("path size") and folder ("path/"), below root, in name order.
std::string RecordFiles(const std::filesystem::path& root);

}  // namespace testsupport
