#include "FilePaths.h"

#include <filesystem>

namespace FilePaths
{
juce::File resolve (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

bool sameFile (const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;

    std::error_code error;
    const std::filesystem::path pathA (a.getFullPathName().toStdString());
    const std::filesystem::path pathB (b.getFullPathName().toStdString());
    if (std::filesystem::equivalent (pathA, pathB, error))
        return true;

    // One of them may not exist yet (a link to a missing file, say).
    std::error_code errorA, errorB;
    const auto canonicalA = std::filesystem::weakly_canonical (pathA, errorA);
    const auto canonicalB = std::filesystem::weakly_canonical (pathB, errorB);
    return ! errorA && ! errorB && canonicalA == canonicalB;
}
} // namespace FilePaths
