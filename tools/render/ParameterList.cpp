#include "ParameterList.h"
#include "RenderOptions.h"
#include "params/ParamTable.h"

juce::String formatParameterList()
{
    int idWidth = 0, nameWidth = 0;
    for (int i = 0; i < ParamTable::numParams; ++i)
    {
        idWidth = std::max (idWidth, ParamTable::idOf (i).length());
        nameWidth = std::max (nameWidth, ParamTable::nameOf (i).length());
    }

    juce::String list;
    for (int i = 0; i < ParamTable::numParams; ++i)
        list << juce::String (i).paddedLeft (' ', 2) << "  "
             << ParamTable::idOf (i).paddedRight (' ', idWidth) << "  "
             << ParamTable::nameOf (i).paddedRight (' ', nameWidth) << "  "
             << ("0.." + RenderOptions::formatNumber (ParamTable::endOf (i))).paddedRight (' ', 5) << "  "
             << "default " << RenderOptions::formatNumber (ParamTable::defaultOf (i)) << "\n";
    return list;
}
