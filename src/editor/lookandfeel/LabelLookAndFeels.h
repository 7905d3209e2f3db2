#pragma once

#include "editor/lookandfeel/ZuCLAF_Base.h"

class ZuCLAF_CrossFreqLabel : public ZuCLAF_Base {};
class ZuCLAF_PresetNameLabel : public ZuCLAF_Base {};
