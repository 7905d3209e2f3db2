#pragma once

#include <juce_core/juce_core.h>

// Inputs the loader fuzzers found faults with, kept as regression tests and
// as seeds, so every later run starts from them.
namespace FuzzFindings
{
// A settings file: a declaration, then the root tag "ZUTRIAX" followed by the
// overlong pair 0xC1 0xAD and a run of NUL bytes. JUCE's text check accepted
// it (it allows overlong lead bytes and stops at the first NUL), and the file
// written back after loading it began its root tag with 0xC1, which no
// reader takes.
inline const char* const overlongSettingsBase64 =
    "PD94bWwgdmVyc2lvbj0iMS42NjY2NjY2NjZKSkpKVVRGLTgiPz4NCg0KPFpVVFJJQVjBrQAAAAAAAAAAaGlnaGJhbmRfYnlwYXNzL3Nl"
    "ZWRzL3NjcmF0YyAgbVthbnUiaHR0cHM6Ly93d3cuenV2YW5lLmV4YW1hbFVybD0iaHR0cHM6Ly93d3cuenVhbCIgY290aGVtZT3eoGFy"
    "ayIvPg0K";

// A settings file whose text ends inside a hex character reference ("&#x").
// JUCE's reader steps one past whatever ends such a reference, here the
// text's terminator, and read on beyond the text's buffer.
inline const char* const unclosedReferenceSettingsBase64 =
    "Cjw/eG1sIHZlLikiIGVuY29kaW5nPSJVVEYgZW5jb2Rpbmc9IlVURi4pIiBlbmNvZGluZz0iVVRGIGVuY29kaW5nPSJVVEYtOCI/Pg0K"
    "DQo8WlVUUj4NPSIvd29kaW5nPSJVVEYtNyI/Uj4NCkEmI3hJYmFuJiN4ZGJhZF9meDFpbm9iMl90LTgiPz4NCg0aPFpVVFI+DT0iL3dv"
    "ZGluZy0tPlRGLTciCj9SIT4NCkEmI3g=";

inline juce::MemoryBlock decode (const char* base64)
{
    juce::MemoryOutputStream out;
    juce::Base64::convertFromBase64 (out, base64);
    return out.getMemoryBlock();
}
}
