// <windows.h> for the Win32 backend. Its function-name macros (DeleteFile ->
// DeleteFileA, MessageBox -> MessageBoxA, ...) would rename our own functions of the
// same names in this file only, so they go; the backend calls the wide forms by name.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef DeleteFile
#undef GetFileAttributes
#undef SetFileAttributes
#undef MessageBox
#undef far
#undef near
