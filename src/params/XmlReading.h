#pragma once

#include <juce_core/juce_core.h>
#include <cstddef>
#include <memory>

// Reading XML that comes from outside (host chunks, preset and settings
// files). JUCE 7's reader never returns from text that follows a processing
// instruction inside an element ("<a><?x?>b</a>"), which would hang the host.
// The plug-in only ever writes the declaration at the top, so a document
// with any other "<?" is refused before it reaches the reader.
namespace XmlReading
{
bool hasNoInnerInstructions (const char* text, std::size_t size) noexcept;

// The document element of a file; nullptr when it is missing, refused or does not parse.
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);
}
