#pragma once

#include <string>
#include <vector>

// What a host check compares against: the parameter table as zutriax-render
// lists it, and the renderer's output for given settings. Both come from the
// renderer run as a child process, since a host check cannot link the table.
namespace RendererReference
{
struct Parameter
{
    int index = -1;
    std::string id, name;
    double end = 1.0;          // range is 0..end
    double defaultValue = 0.0; // in the parameter's own range

    double normalisedDefault() const { return defaultValue / end; }
};

// Runs `renderer --list-params`; empty with a reason in error on failure.
std::vector<Parameter> listParameters (const std::string& renderer, std::string& error);

// -1 if the ID is not in the list.
int indexOf (const std::vector<Parameter>& parameters, const std::string& id);

// Renders input to output (32-bit float) with the given block size and --set values.
// preRollBlocks receives the number of silent blocks the renderer ran first;
// a host replaying the render runs as many after prepareToPlay.
bool render (const std::string& renderer, const std::string& input, const std::string& output,
             const std::vector<std::string>& settings, int blockSize, int& preRollBlocks, std::string& error);
}
