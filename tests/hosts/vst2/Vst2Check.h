#pragma once

#include <cstdio>
#include <string>

// The VST2 harness's failure count: every check reports and carries on, so
// one run lists every fault.
inline int& vst2Failures()
{
    static int failures = 0;
    return failures;
}

inline bool check (bool condition, const std::string& what)
{
    if (! condition)
    {
        std::fprintf (stderr, "FAIL [VST2] %s\n", what.c_str());
        ++vst2Failures();
    }
    return condition;
}
