// The standard library's reports of a misuse: an index past the end, a length beyond
// max_size(), a string made from a null pointer. The library raises each through a
// function of its own, and this file gives those functions to the program in place of
// the runtime's. The runtime's versions throw std::out_of_range, std::length_error and
// their kin, which keep their message in the library's older string: that string, and
// the code of those classes, are about 80 KB in a program that carries its runtime.
// These throw StandardLibraryError with the same message instead; a failed allocation
// and the other errors without a message keep their standard types.
#include <cstdarg>
#include <cstddef>
#include <exception>
#include <new>
#include <typeinfo>

namespace plat {

// One of the library's reports, its message written out in the object itself, as the
// library's format has it ("%s: __pos (which is %zu) > this->size() (which is %zu)").
class StandardLibraryError : public std::exception {
public:
    explicit StandardLibraryError(const char* message) { Append(message); }
    StandardLibraryError(const char* format, std::va_list values);
    const char* what() const noexcept override { return text_; }

private:
    void Put(char c) {
        if (length_ + 1 < sizeof text_) text_[length_++] = c;  // the last zero stays
    }
    void Append(const char* text) {
        while (*text) Put(*text++);
    }
    void AppendNumber(std::size_t number);

    char text_[256] = {};
    std::size_t length_ = 0;
};

// The library's formats hold only %s, %zu and %%.
StandardLibraryError::StandardLibraryError(const char* format, std::va_list values) {
    for (const char* f = format; *f; ++f) {
        if (f[0] == '%' && f[1] == 's') {
            Append(va_arg(values, const char*));
            f += 1;
        } else if (f[0] == '%' && f[1] == 'z' && f[2] == 'u') {
            AppendNumber(va_arg(values, std::size_t));
            f += 2;
        } else if (f[0] == '%' && f[1] == '%') {
            Put('%');
            f += 1;
        } else {
            Put(*f);
        }
    }
}

void StandardLibraryError::AppendNumber(std::size_t number) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (count > 0) Put(digits[--count]);
}

}  // namespace plat

// Every function of the runtime's set is given here, so that its object, which would
// bring the classes back, is never linked.
namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_bad_exception() { throw bad_exception(); }

void __throw_logic_error(const char* message) { throw plat::StandardLibraryError(message); }
void __throw_domain_error(const char* message) { throw plat::StandardLibraryError(message); }
void __throw_invalid_argument(const char* message) { throw plat::StandardLibraryError(message); }
void __throw_length_error(const char* message) { throw plat::StandardLibraryError(message); }
void __throw_out_of_range(const char* message) { throw plat::StandardLibraryError(message); }
void __throw_runtime_error(const char* message) { throw plat::StandardLibraryError(message); }
void __throw_range_error(const char* message) { throw plat::StandardLibraryError(message); }
void __throw_overflow_error(const char* message) { throw plat::StandardLibraryError(message); }
void __throw_underflow_error(const char* message) { throw plat::StandardLibraryError(message); }

void __throw_out_of_range_fmt(const char* format, ...) {
    std::va_list values;
    va_start(values, format);
    plat::StandardLibraryError error(format, values);
    va_end(values);
    throw error;
}

}  // namespace std
