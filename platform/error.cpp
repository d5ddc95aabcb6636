/*
 * Keeps the message in the exception's own string, whose text what() returns while the object
 * lives.
 */
#include "platform/error.h"

#include <utility>

namespace plat {

Error::Error(const char* message) : message_(message) {}

Error::Error(std::string message) : message_(std::move(message)) {}

Error::~Error() = default;

const char* Error::what() const noexcept { return message_.c_str(); }

}  // namespace plat
