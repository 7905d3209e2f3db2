/*
 * Builds the factory program list once, from the compiled-in resources. A text index lists each
 * preset by its relative path, and each line is matched to a resource by its file name alone.
 * all() keeps the list in a function-local static, so the first call scans the resources and later
 * calls share the result. parse() checks one entry's bytes as a preset file would be checked and
 * turns them into XML.
 */
#include "params/FactoryPrograms.h"
#include "params/XmlReading.h"
#include "ZuTriaxFactoryBank.h"

namespace FactoryPrograms
{
namespace
{
std::vector<Program> buildList()
{
    // Resources are named after their files; the index says which folder each came from.
    auto resourceByFileName = [] (const juce::String& fileName, int& size) -> const char*
    {
        // The search is linear and the first matching file name wins, so index lines in different
        // folders that share a file name get the same data.
        for (int i = 0; i < ZuTriaxFactoryBank::namedResourceListSize; ++i)
            if (fileName == ZuTriaxFactoryBank::originalFilenames[i])
                return ZuTriaxFactoryBank::getNamedResource (ZuTriaxFactoryBank::namedResourceList[i], size);
        return nullptr;
    };

    int indexSize = 0;
    const auto* indexData = resourceByFileName ("FactoryBankIndex.txt", indexSize);
    std::vector<Program> list;
    // Without the index resource the list is empty, and all() keeps it empty for good.
    if (indexData == nullptr)
        return list;

    for (const auto& line : juce::StringArray::fromLines (juce::String::fromUTF8 (indexData, indexSize)))
    {
        if (line.isEmpty())
            continue;
        Program program;
        program.relativePath = line;
        // "Mixing/Vocal Plate.zupreset" gives the category "Mixing" and the name "Vocal Plate".
        // Deeper folders are joined with spaces, so "A/B/x.zupreset" gives the category "A B".
        program.category = line.upToLastOccurrenceOf ("/", false, false).replaceCharacter ('/', ' ');
        program.name = line.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false);
        program.data = resourceByFileName (line.fromLastOccurrenceOf ("/", false, false), program.size);
        // Lines whose file has no resource are dropped, and the rest keep the index file's order.
        if (program.data != nullptr)
            list.push_back (program);
    }
    return list;
}
} // namespace

const std::vector<Program>& all()
{
    // A function-local static is built on first use, and C++ guarantees that this happens only
    // once even with concurrent callers.
    static const auto list = buildList();
    return list;
}

juce::String displayName (const Program& program)
{
    // An empty category gives the bare name, with no leading ": ".
    return program.category.isEmpty() ? program.name : program.category + ": " + program.name;
}

std::unique_ptr<juce::XmlElement> parse (const Program& program)
{
    // Checked as a preset file would be: the bank may be re-voiced by hand.
    if (program.data == nullptr || ! XmlReading::isSafeToParse (program.data, (std::size_t) program.size))
        return nullptr;
    // The explicit size means the resource need not end in a zero byte.
    return juce::parseXML (juce::String::fromUTF8 (program.data, program.size));
}
}
