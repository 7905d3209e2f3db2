#pragma once

#include "../common/RendererReference.h"
#include "Vst2Effect.h"

// The checks every host check runs, done through the VST2 entry point; each
// prints one line saying what it exercised and reports faults through check().
struct Vst2CheckContext
{
    Vst2Effect::EntryPoint entry;
    std::vector<RendererReference::Parameter> reference;
    std::string renderer;
    std::string workFolder;
};

void checkVst2Parameters (const Vst2CheckContext& context);
void checkVst2RatesAndBlockSizes (const Vst2CheckContext& context);
void checkVst2Automation (const Vst2CheckContext& context);
void checkVst2ChunkRoundTrip (const Vst2CheckContext& context);
void checkVst2LatencyAndAlignment (const Vst2CheckContext& context);
void checkVst2AgainstRenderer (const Vst2CheckContext& context);
void checkVst2TextsAndPrograms (const Vst2CheckContext& context);
