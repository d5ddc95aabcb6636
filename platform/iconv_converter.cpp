/*
 * Wraps one iconv descriptor, opened by the constructor and closed by the destructor. Convert
 * appends its output through a 1024-byte buffer, one chunk per iconv call.
 */
#include "platform/iconv_converter.h"

#include <cerrno>
#include <stdexcept>
#include <string>

namespace plat {

IconvConverter::IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // iconv_open signals failure with (iconv_t)-1, not with null.
    if (cd_ == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
}

IconvConverter::~IconvConverter() { iconv_close(cd_); }

IconvConverter::Status IconvConverter::Convert(std::string_view input, std::string& out,
                                               std::size_t& consumed) {
    // The reset keeps a call that stopped partway from leaving shift state behind for the next
    // one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[1024];
    Status status = Status::Ok;
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t oLeft = sizeof buffer;
        const std::size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
        out.append(buffer, static_cast<std::size_t>(o - buffer));
        if (r != static_cast<std::size_t>(-1)) continue;
        // E2BIG only means the buffer filled up; that chunk was appended above, so the loop just
        // calls iconv again.
        if (errno == E2BIG) continue;
        status = Status::Invalid;  // EILSEQ or an incomplete sequence at the end (EINVAL)
        break;
    }
    // On Ok this equals input.size(); on Invalid it is the offset of the first byte that did not
    // convert.
    consumed = input.size() - inLeft;
    return status;
}

}  // namespace plat
