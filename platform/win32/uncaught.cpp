// The program's end by an exception that nobody catches: the C++ runtime's message on
// standard error, then abort. The runtime's own handler, which this definition replaces,
// says the same but names the exception's type through the runtime's general demangler,
// about 45 KB in a program that carries itself; exceptions are plain classes, whose
// names are read here.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include <cxxabi.h>

namespace {

constexpr const char* AnonymousNamespace = "_GLOBAL__N_1";

// Calls part(text, length) for each piece of the readable name of a plain class, from
// its mangled name ("St9bad_alloc", "N3app12InstallErrorE"); false for any other kind of
// name, whose pieces are then not all told.
template <typename Part>
bool EachNamePart(const char* m, Part part) {
    const bool nested = *m == 'N';
    if (nested) ++m;
    bool first = true;
    if (m[0] == 'S' && m[1] == 't') {
        part("std", 3);
        first = false;
        m += 2;
    }
    while (*m >= '1' && *m <= '9') {
        char* end = nullptr;
        const unsigned long length = std::strtoul(m, &end, 10);
        if (std::strlen(end) < length) return false;
        if (!first) part("::", 2);
        if (length == std::strlen(AnonymousNamespace) && std::strncmp(end, AnonymousNamespace, length) == 0)
            part("(anonymous namespace)", 21);
        else
            part(end, length);
        first = false;
        m = end + length;
    }
    return !first && std::strcmp(m, nested ? "E" : "") == 0;
}

void Write(const char* text) { std::fputs(text, stderr); }

}  // namespace

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    static bool terminating = false;
    if (terminating) {
        Write("terminate called recursively\n");
        std::abort();
    }
    terminating = true;
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) {
        Write("terminate called without an active exception\n");
        std::abort();
    }
    const char* name = type->name();
    Write("terminate called after throwing an instance of '");
    if (EachNamePart(name, [](const char*, std::size_t) {}))
        EachNamePart(name, [](const char* text, std::size_t length) { std::fwrite(text, 1, length, stderr); });
    else
        Write(name);
    Write("'\n");
    try {
        throw;
    } catch (const std::exception& error) {
        Write("  what():  ");
        Write(error.what());
        Write("\n");
    } catch (...) {
    }
    std::abort();
}

}  // namespace __gnu_cxx
