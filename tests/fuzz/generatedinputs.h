#pragma once

#include <string>
#include <vector>

// The fuzz inputs that are mechanical and large: a document nested tens of thousands of levels deep,
// written out, left unclosed, built by an entity used over and over, hidden behind an encoding that
// writes its markup as other letters, or behind a declared encoding the parser does not apply; an
// element of tens of thousands of attributes; entities that multiply a short file into gigabytes; a
// value of hundreds of thousands of characters that writing escapes.
// They are generated rather than stored: each is a few lines here and up to a megabyte
// (megabytes as a settings file) on disk, and a fuzzing engine handed them as seeds spends its time
// reading them instead of mutating the small ones.
namespace GeneratedInputs
{
struct Input
{
    std::string name;
    std::string bytes;
};

// The inputs for the reader of one fuzz target ("settings", "templatefile", "regionfile", "archive",
// "signallist"); none for any other. Each is a whole file as the operator could hand it over, under the
// format's own root.
std::vector<Input> For(const std::string& target);

// Files as the program itself could write them, for the readers whose files it writes through a DOM
// ("settings", "regionfile"; none for any other): one value of hundreds of thousands of characters that
// writing escapes, '"' alone or all of '<', '&', '"', tab, line feed and carriage return. Reading and
// saving them must cost in proportion to the file.
std::vector<Input> Escaped(const std::string& target);

// A "settings.ini" whose document array holds `document`, one signed byte per entry, as QSettings
// writes it, with the defaults code of the program.
std::string SettingsFile(const std::string& document);
}  // namespace GeneratedInputs
