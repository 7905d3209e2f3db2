// Preset files: whatever a "*.zupreset" file on disk contains, loaded the way
// the browser and the "<" / ">" buttons load it.
#include "FuzzSession.h"
#include "params/PresetFiles.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSession::get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& session = FuzzSession::get();
    const auto file = FuzzSession::scratchFolder().getChildFile ("input" + PresetFiles::extension);
    if (! file.replaceWithData (data, size))
        return 0;

    session.processor().loadPreset (file);
    session.renderAndCheck();
    return 0;
}
