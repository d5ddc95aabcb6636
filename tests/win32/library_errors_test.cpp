// The standard library's reports of a misuse, as the programs raise them: the library's
// messages, their numbers filled in; a failed allocation keeps its standard type.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Returns what() of any std::exception the call raises, or "nothing raised" when it returns
// normally. Other exception types pass through.
std::string MessageOf(const std::function<void()>& misuse) {
    try {
        misuse();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "nothing raised";
}

TEST(LibraryErrors, MisusesRaiseTheLibrarysMessages) {
    const std::string text = "abc";
    const std::vector<int> numbers(3);
    const std::map<int, int> empty;
    struct Case {
        const char* name;
        std::function<void()> misuse;
        const char* message;
    };
    // The texts are the GNU library's own, with the offending index and size filled in. For
    // example, substr(5) on the 3-character "abc" reports 5 and 3.
    const Case cases[] = {
        {"substr past the end", [&] { (void)text.substr(5); },
         "basic_string::substr: __pos (which is 5) > this->size() (which is 3)"},
        {"vector at", [&] { (void)numbers.at(7); },
         "vector::_M_range_check: __n (which is 7) >= this->size() (which is 3)"},
        {"map at", [&] { (void)empty.at(1); }, "map::at"},
        {"string from null", [] { std::string fromNull(static_cast<const char*>(nullptr)); },
         "basic_string: construction from null is not valid"},
        {"too long", [] { std::string().reserve(std::string().max_size() + 1); }, "basic_string::_M_create"},
        {"stoi without digits", [] { (void)std::stoi("x"); }, "stoi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageOf(c.misuse), c.message);
    }
}

TEST(LibraryErrors, AnAllocationBeyondTheAllocatorsLimitIsBadAlloc) {
    std::allocator<std::uint32_t> allocator;
    // SIZE_MAX / 4 elements of four bytes asks for just under SIZE_MAX bytes, which cannot be
    // allocated. EXPECT_THROW also accepts a type derived from std::bad_alloc.
    EXPECT_THROW((void)allocator.allocate(SIZE_MAX / sizeof(std::uint32_t)), std::bad_alloc);
}

}  // namespace
