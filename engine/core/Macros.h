#pragma once
// Caller information without std::source_location (which clang 14 cannot build here).
#define ENG_CALLER_FUNCTION __builtin_FUNCTION()
#define ENG_CALLER_FILE __builtin_FILE()
#define ENG_CALLER_LINE __builtin_LINE()
