#pragma once

#include "editor/lookandfeel/ZuCLAF_Base.h"

// Band and master knobs: ring with a centre gap, caption and end marks.
class ZuTRIAX_CLAF_BipolarKnob : public ZuCLAF_Base
{
};

// Effect slot knobs: one ring, caption, no end marks.
class ZuTRIAX_CLAF_FxPanel_UnipolarKnob : public ZuCLAF_Base
{
};

// Crossover knobs: a half-circle ring and a pointer only.
class ZuCLAF_CrossFreqKnob : public ZuCLAF_Base
{
};
