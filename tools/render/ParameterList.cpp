/*
 * Builds the text for --list-params. A first pass measures the longest ID and name, so a second
 * pass can pad every row into aligned columns. The notes on effect types follow the table.
 */
#include "ParameterList.h"
#include "RenderOptions.h"
#include "params/ParamTable.h"

juce::String formatParameterList()
{
    // Widths are measured first, because every row is padded to the widest ID and name.
    int idWidth = 0, nameWidth = 0;
    for (int i = 0; i < ParamTable::numParams; ++i)
    {
        idWidth = std::max (idWidth, ParamTable::idOf (i).length());
        nameWidth = std::max (nameWidth, ParamTable::nameOf (i).length());
    }

    juce::String list;
    // The index is padded to 2 characters and the range text, such as "0..1", to 5. Longer entries
    // simply push that row's later columns right.
    for (int i = 0; i < ParamTable::numParams; ++i)
        list << juce::String (i).paddedLeft (' ', 2) << "  "
             << ParamTable::idOf (i).paddedRight (' ', idWidth) << "  "
             << ParamTable::nameOf (i).paddedRight (' ', nameWidth) << "  "
             << ("0.." + RenderOptions::formatNumber (ParamTable::endOf (i))).paddedRight (' ', 5) << "  "
             << "default " << RenderOptions::formatNumber (ParamTable::defaultOf (i)) << "\n";

    // After a blank line, so that readers of the table can stop there.
    list << "\n"
         << "Effect types: 0 None, 1 to 20 the effects in menu order, 21 to 28 select nothing.\n"
         << "Setting a band's effect type to a new type with --set first sets that band's five\n"
         << "knobs and four buttons to the type's defaults, as the editor does; the other --set\n"
         << "values apply after them, in whatever order they were given.\n";
    return list;
}
