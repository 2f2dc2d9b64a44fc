#include "generatedinputs.h"

namespace
{
std::string Repeated(const std::string& text, int count)
{
    std::string result;
    result.reserve(text.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// `levels` elements inside one another under the root, each closed.
std::string Nested(const std::string& root, int levels)
{
    return "<" + root + ">" + Repeated("<a>", levels) + Repeated("</a>", levels) + "</" + root + ">";
}

// The root and `levels` elements inside it, none ever closed.
std::string Unclosed(const std::string& root, int levels)
{
    return "<" + root + ">" + Repeated("<a>", levels);
}

// A short text whose entity opens an element at every use: the markup shows one level, the parser
// builds one per use. `value` is the entity's text, written as markup or as a character reference.
std::string ByEntity(const std::string& root, const std::string& value, int uses)
{
    return "<!DOCTYPE " + root + " [<!ENTITY e \"" + value + "\">]><" + root + ">" + Repeated("&e;", uses) +
           Repeated("</a>", uses) + "</" + root + ">";
}

// The nested document in an encoding the declaration names and that writes '<' and '>' as letters:
// read byte by byte it holds no markup at all.
std::string InUtf7(const std::string& root, int levels)
{
    const std::string open = "+ADw-";
    const std::string close = "+AD4-";
    return "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" + open + root + close +
           Repeated(open + "a" + close, levels) + Repeated(open + "/a" + close, levels) + open + "/" + root +
           close;
}

// The nested document behind a declaration naming UTF-16 that ends beyond the parser's first read of a
// kilobyte: the parser keeps to UTF-8 and builds every level, read as UTF-16 the text holds no markup.
std::string DeclaredLate(const std::string& root, int levels)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-16\"" + std::string(1100, ' ') + "?>" + Nested(root, levels);
}

// Deep enough for the DOM parser's recursion to end the process on an ordinary stack.
constexpr int kDeep = 100000;
constexpr int kUnclosed = 200000;
constexpr int kEntityUses = 60000;

std::vector<GeneratedInputs::Input> Documents(const std::string& root, const std::string& extension)
{
    return {
        {"nesting-100000" + extension, Nested(root, kDeep - 1)},
        {"unclosed-200000" + extension, Unclosed(root, kUnclosed - 1)},
        {"entity-element-60000" + extension, ByEntity(root, "<a>", kEntityUses)},
        {"entity-reference-60000" + extension, ByEntity(root, "&#60;a>", kEntityUses)},
        {"utf7-60000" + extension, InUtf7(root, kEntityUses)},
        {"declared-late-100000" + extension, DeclaredLate(root, kDeep - 1)},
    };
}
}  // namespace

namespace GeneratedInputs
{
std::vector<Input> For(const std::string& target)
{
    if (target == "templatefile")
        return Documents("Templates", ".xml");
    if (target == "regionfile")
        return Documents("KnownFreqRanges", ".xml");
    if (target == "settings")
    {
        std::vector<Input> inputs = Documents("Veltrano", ".ini");
        for (Input& input : inputs)
            input.bytes = SettingsFile(input.bytes);
        return inputs;
    }
    return {};
}

std::string SettingsFile(const std::string& document)
{
    std::string text =
        "[Global]\nLanguage=en\n\n[Parameters]\nDefaultCode=65476558\nLoadFile=\nSaveFile=\n\n"
        "[configuration_xml]\n";
    text.reserve(text.size() + document.size() * 12);
    for (size_t i = 0; i < document.size(); ++i)
    {
        text += std::to_string(i + 1);
        text += "\\b=";
        text += std::to_string(static_cast<int>(static_cast<signed char>(document[i])));
        text += '\n';
    }
    return text + "size=" + std::to_string(document.size()) + "\n";
}
}  // namespace GeneratedInputs
