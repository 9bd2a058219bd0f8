// The one way into FINAL CUT. <final/final.h> pulls in a kernel header that
// defines P_ALL and friends as macros, which breaks a later <sys/wait.h>; so
// <sys/wait.h> comes first, and FINAL CUT stays inside src/ui (never in the
// presentation models or their tests).
#pragma once
// The order of these two includes is what this header is for.
// clang-format off
#include <sys/wait.h>
#include <final/final.h>
// clang-format on
