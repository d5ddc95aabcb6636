// A cached iconv conversion descriptor (one per direction and thread).
#pragma once
#include <iconv.h>

#include <string>
#include <string_view>

namespace plat {

class IconvConverter {
public:
    IconvConverter(const char* to, const char* from);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    enum class Status { Ok, Invalid };
    // Converts as much of input as possible into out (appending). On an unconvertible or
    // malformed sequence stops there: answers Invalid with consumed set to the offset.
    Status Convert(std::string_view input, std::string& out, std::size_t& consumed);

private:
    iconv_t cd_;
};

}  // namespace plat
