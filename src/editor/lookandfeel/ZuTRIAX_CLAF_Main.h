#pragma once

#include "editor/lookandfeel/ZuCLAF_Base.h"

// The editor-wide default: alert windows, their buttons and tooltips.
class ZuTRIAX_CLAF_Main : public ZuCLAF_Base
{
};
