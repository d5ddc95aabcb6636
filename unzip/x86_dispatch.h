// Whether code for an x86 instruction-set extension may be built beside the plain code
// (with the compiler's target attribute) and chosen at run time (__builtin_cpu_supports).
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define KX_X86_DISPATCH 1
#else
#define KX_X86_DISPATCH 0
#endif
