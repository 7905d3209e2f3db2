// The host chunk: whatever bytes a host hands back to setStateInformation.
#include "FuzzSession.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSession::get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& session = FuzzSession::get();
    session.processor().setStateInformation (data, (int) size);
    session.renderAndCheck();
    return 0;
}
