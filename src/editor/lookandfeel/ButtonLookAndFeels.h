#pragma once

#include "editor/lookandfeel/ZuCLAF_Base.h"

class ZuTRIAX_CLAF_FlatOutlinedButton : public ZuCLAF_Base {};
class ZuTRIAX_FxPanel_OnOffButton : public ZuCLAF_Base {};
class ZuCLAF_FxFuncOnOffButton : public ZuCLAF_Base {};
class ZuTRIAX_CLAF_FxPanel_Button : public ZuCLAF_Base {};
class ZuTRIAX_CLAF_PlusMinusButton : public ZuCLAF_Base {};
class ZuCLAF_ArrowButton : public ZuCLAF_Base {};
class ZuCLAF_UpDownButton : public ZuCLAF_Base {};
class ZuTRIAX_CLAF_MenuButton : public ZuCLAF_Base {};
class ZuCLAF_UndoRedoButton : public ZuCLAF_Base {};
class ZuCLAF_AB_CompareButton : public ZuCLAF_Base {};
class ZuCLAF_CompareCopyPasteButton : public ZuCLAF_Base {};
