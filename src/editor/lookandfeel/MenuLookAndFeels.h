#pragma once

#include "editor/lookandfeel/ZuCLAF_Base.h"

// The effect type combo box and its list.
class ZuTRIAX_CLAF_FxPanel_FlatMenu : public ZuCLAF_Base {};

// The main menu and the preset browser.
class ZuCLAF_PopupMenu : public ZuCLAF_Base {};
