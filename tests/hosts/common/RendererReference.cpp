/*
 * Gets the parameter table and reference renders by running the renderer through a shell and
 * reading what it prints on stdout. listParameters and render each build a command line from
 * single-quoted pieces, run it with runCommand and parse the text: listParameters turns each table
 * row into a Parameter with parseLine, and render reads the pre-roll block count from the
 * renderer's report. Neither call keeps state between runs.
 */
#include "RendererReference.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

namespace RendererReference
{
namespace
{
// Wraps text in single quotes for the shell, turning each quote inside into '\'' so it closes,
// escapes and reopens; it's becomes 'it'\''s'.
std::string quoted (const std::string& text)
{
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return result + "'";
}

// " 8  lowband_fxslot1  Low FX Type1  0..28  default 0"
bool parseLine (const std::string& line, Parameter& parameter)
{
    std::istringstream words (line);
    std::string word;
    if (! (words >> parameter.index >> parameter.id))
        return false;

    parameter.name.clear();
    // Words up to the first one starting with 0.. form the name, joined by single spaces; the
    // example gives Low FX Type1 and leaves word at 0..28.
    while (words >> word && word.rfind ("0..", 0) != 0)
        parameter.name += (parameter.name.empty() ? "" : " ") + word;
    // If the line ran out first, word still holds the last word read, so the line is rejected
    // here.
    if (word.rfind ("0..", 0) != 0)
        return false;

    // The number after 0.. is the range end, 28 in the example; requiring it above zero keeps
    // normalisedDefault from dividing by zero.
    parameter.end = std::atof (word.c_str() + 3);
    std::string label;
    return (bool) (words >> label >> parameter.defaultValue) && label == "default" && parameter.end > 0.0;
}

// Runs a command and keeps what it prints on stdout; the exit status in status.
bool runCommand (const std::string& command, std::string& output, int& status)
{
    FILE* pipe = popen (command.c_str(), "r");
    if (pipe == nullptr)
        return false;

    char buffer[512];
    while (std::fgets (buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    // pclose gives a wait status, which render decodes with WIFEXITED and WEXITSTATUS.
    status = pclose (pipe);
    return true;
}
} // namespace

std::vector<Parameter> listParameters (const std::string& renderer, std::string& error)
{
    std::vector<Parameter> parameters;
    std::string output;
    int status = 0;
    if (! runCommand (quoted (renderer) + " --list-params", output, status))
    {
        error = "cannot run " + renderer;
        return {};
    }
    if (status != 0)
    {
        error = renderer + " --list-params failed";
        return {};
    }

    // The table ends at the first blank line; notes follow.
    std::istringstream lines (output);
    std::string line;
    while (std::getline (lines, line) && ! line.empty())
    {
        Parameter parameter;
        // Rows must be numbered 0, 1, 2 in order, so a parameter's index is also its position in
        // the result.
        if (! parseLine (line, parameter) || parameter.index != (int) parameters.size())
        {
            error = "cannot read the parameter list line '" + line + "'";
            return {};
        }
        parameters.push_back (parameter);
    }
    return parameters;
}

int indexOf (const std::vector<Parameter>& parameters, const std::string& id)
{
    for (const auto& parameter : parameters)
        if (parameter.id == id)
            return parameter.index;
    return -1;
}

bool render (const std::string& renderer, const std::string& input, const std::string& output,
             const std::vector<std::string>& settings, int blockSize, int& preRollBlocks, std::string& error)
{
    std::string command = quoted (renderer) + " " + quoted (input) + " " + quoted (output)
                        + " --bits 32f --block " + std::to_string (blockSize);
    for (const auto& setting : settings)
        command += " --set " + quoted (setting);

    std::string printed;
    int status = 0;
    if (! runCommand (command, printed, status) || status != 0)
    {
        error = "renderer failed (status " + std::to_string (WIFEXITED (status) ? WEXITSTATUS (status) : -1)
              + "): " + command;
        return false;
    }

    // "pre-roll: 22 blocks of silence (...)"
    const std::string marker = "pre-roll: ";
    const auto at = printed.find (marker);
    // The first integer after the marker is taken, 22 in the example; without it the render fails
    // even on exit status 0.
    if (at == std::string::npos || std::sscanf (printed.c_str() + at + marker.size(), "%d", &preRollBlocks) != 1)
    {
        error = "the renderer did not say how much silence it ran first: " + printed;
        return false;
    }
    return true;
}
} // namespace RendererReference
