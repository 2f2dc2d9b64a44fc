#pragma once

#include <string>
#include <vector>

// The fuzz inputs that are mechanical and large: a document nested tens of thousands of levels deep,
// written out, left unclosed, built by an entity used over and over, hidden behind an encoding that
// writes its markup as other letters, or behind a declared encoding the parser does not apply; an
// element of tens of thousands of attributes; entities that multiply a short file into gigabytes; a
// root of hundreds of thousands of empty children, each a record of a format that takes them all, also
// behind a first child that stops a reader stricter than the parser; one record beside millions of
// references to an undeclared entity, each a node of its own; a value of hundreds of thousands of
// characters that writing escapes.
// They are generated rather than stored: each is a few lines here and up to a megabyte
// (megabytes as a settings file, 35 as an archive nested millions deep) on disk, and a fuzzing engine
// handed them as seeds spends its time reading them instead of mutating the small ones. Elements that
// each declare hundreds of namespaces show what resolving names costs.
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

// The "archive" inputs with every count `sixteenths` of its own (16: as For gives them; 4: a quarter;
// 64: four times), in the same order: the same files smaller or larger, against which a reader's cost
// shows how it grows with them.
std::vector<Input> ArchiveFiles(int sixteenths);
// The same with every count `parts` in `whole` of its own (ArchiveFiles(1, 64): a sixty-fourth).
std::vector<Input> ArchiveFiles(int parts, int whole);
// The "signallist" inputs likewise, but for the list of namespaces within a list's depth: it keeps its
// five levels at every size, and the declarations on each grow no further than whole.
std::vector<Input> SignalListFiles(int sixteenths);

// A signal list of one item (a block of zeros) that holds `levels` elements inside one another, each
// declaring 256 namespace prefixes, around `names` elements of a prefix only the root declares: a
// reader that resolves namespaces walks every declaration around each such name. When not
// `declaring`, the nested elements carry the same text as plain attributes instead (a file of the
// same size and shape whose names cost nothing to resolve).
std::string NamespacedSignalList(int levels, int names, bool declaring = true);

// `document` (ASCII) behind a declaration written in single bytes that names UTF-16, and in UTF-16
// itself. A stream reader handed the bytes reads the declaration in UTF-8, then decodes the whole text
// again in UTF-16 and reads on from the character it had reached, twice as many bytes in: what it reads
// is neither the text read in UTF-8 nor the text read in UTF-16, where a comment opened between the
// two hides the document from each.
std::string SwitchedMidway(const std::string& document);

// Files as the program itself could write them, for the readers whose files it writes through a DOM
// ("settings", "regionfile"; none for any other): one value of hundreds of thousands of characters that
// writing escapes, '"' alone or all of '<', '&', '"', tab, line feed and carriage return. Reading and
// saving them must cost in proportion to the file.
std::vector<Input> Escaped(const std::string& target);

// The documents that the generated "settings" inputs hold whole in their arrays, each under the name of
// its file: what a reader of that file must find there. The file cut short holds none.
std::vector<Input> SettingsDocuments();

// A "settings.ini" whose document array holds `document`, one signed byte per entry, as QSettings
// writes it, with the defaults code of the program.
std::string SettingsFile(const std::string& document);
}  // namespace GeneratedInputs
