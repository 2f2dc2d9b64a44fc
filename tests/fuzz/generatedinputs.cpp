#include "generatedinputs.h"

#include <algorithm>
#include <utility>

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

// `text` (ASCII) in UTF-16 of the host's byte order, which is what a UTF-16 codec reads without a mark.
std::string Utf16(const std::string& text)
{
    const unsigned short one = 1;
    const bool little = *reinterpret_cast<const unsigned char*>(&one) == 1;
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text)
    {
        out += little ? c : '\0';
        out += little ? '\0' : c;
    }
    return out;
}

// The root holding `count` empty children after `first`: every child is a record of the formats that
// take each child of the root whatever its name, at four bytes each.
std::string Children(const std::string& root, int count, const std::string& first = std::string())
{
    return "<" + root + ">" + first + Repeated("<b/>", count) + "</" + root + ">";
}

// The root holding one record and, after it, `count` references to an entity nobody declared, each
// before a letter: five megabytes the DOM parser builds as a node and a text node each, half a gigabyte.
std::string References(const std::string& root, const std::string& record, int count)
{
    return "<" + root + ">" + record + Repeated("&e;x", count) + "</" + root + ">";
}

// Five megabytes of them.
constexpr int kReferences = 1250000;

// A first child that the DOM parser takes and a reader that does not recurse stops at: whatever counts
// the children before the parser must go on past it.
const char kStopsAStricterReader[] = "<b a=\"&#1;\"/>";

// Where a format keeps its values: the elements from below the root down to one that holds them (an
// archive's entry, a template's item, a settings key), and the attribute that holds text.
struct Format
{
    std::string root;
    std::string extension;
    std::vector<std::string> path;
    std::string attribute;
};

// The format's document with `attributes` in the innermost element of its path.
std::string WithItem(const Format& format, const std::string& attributes)
{
    std::string open;
    std::string close;
    for (size_t i = 0; i < format.path.size(); ++i)
    {
        const std::string& name = format.path[i];
        open += "<" + name + (i + 1 == format.path.size() ? " " + attributes + "/>" : ">");
        if (i + 1 < format.path.size())
            close = "</" + name + ">" + close;
    }
    return "<" + format.root + ">" + open + close + "</" + format.root + ">";
}

// One element of `count` attributes, each named apart: a parser that checks every attribute against
// the earlier ones of its element works the square of the count.
std::string ManyAttributes(const Format& format, int count)
{
    std::string attributes;
    attributes.reserve(static_cast<size_t>(count) * 12);
    for (int i = 0; i < count; ++i)
        attributes += "a" + std::to_string(i) + "=\"1\" ";
    return WithItem(format, attributes);
}

// Entities that multiply: "d" stands for 4,000 letters, and the value names it `uses` times, so a short
// file expands to gigabytes.
std::string Multiplied(const Format& format, int uses)
{
    const std::string b = Repeated("&a;", 10);
    const std::string c = Repeated("&b;", 10);
    const std::string d = Repeated("&c;", 4);
    return "<!DOCTYPE " + format.root + " [<!ENTITY a \"abcdefghij\"><!ENTITY b \"" + b + "\"><!ENTITY c \"" +
           c + "\"><!ENTITY d \"" + d + "\">]>" +
           WithItem(format, format.attribute + "=\"" + Repeated("&d;", uses) + "\"");
}

// The length of the one value of the settings document whose file is cut short: a file of megabytes.
constexpr int kCutValue = 200000;

// Deep enough for the DOM parser's recursion to end the process on an ordinary stack.
constexpr int kDeep = 100000;
constexpr int kUnclosed = 200000;
constexpr int kEntityUses = 60000;
// Enough for the square of the count to hold a reader for seconds.
constexpr int kAttributes = 80000;
// 900 KB that expand to 1.2 billion letters, taken into one value.
constexpr int kMultipliedUses = 300000;

// A reader that does not recurse still keeps every open element: five million levels (35 MB) held one
// in 770 MB.
constexpr int kMillionsDeep = 5000000;

// The counts of the inputs, `parts` in `whole` of their full size: the same inputs smaller and larger
// show how a reader's cost grows with them.
struct Sizes
{
    explicit Sizes(int parts, int whole = 16)
        : deep(Part(kDeep, parts, whole)),
          unclosed(Part(kUnclosed, parts, whole)),
          entityUses(Part(kEntityUses, parts, whole)),
          attributes(Part(kAttributes, parts, whole)),
          multipliedUses(Part(kMultipliedUses, parts, whole)),
          millionsDeep(Part(kMillionsDeep, parts, whole))
    {
    }
    static int Part(int count, int parts, int whole = 16)
    {
        return static_cast<int>(static_cast<long long>(count) * parts / whole);
    }
    int deep;
    int unclosed;
    int entityUses;
    int attributes;
    int multipliedUses;
    int millionsDeep;
};

// One value of `count` times `unit`, characters the format's writer must escape: '"' alone, or the
// references that bring in '<', '&', tab, line feed, carriage return and '"', one character each. A
// writer that moves the rest of a value at each escape spends the square of its length on it.
std::string EscapedValue(const Format& format, const std::string& unit, int count)
{
    const std::string quote = unit == "\"" ? "'" : "\"";
    return WithItem(format, format.attribute + "=" + quote + Repeated(unit, count) + quote);
}

std::vector<GeneratedInputs::Input> EscapedFiles(const Format& format, int quotes, int references)
{
    // Each reference counts for one character of the value.
    const std::string cycle = "&lt;&amp;&#9;&#10;&#13;&quot;";
    const int cycles = references / 6;
    return {
        {"escaped-quotes-" + std::to_string(quotes) + format.extension, EscapedValue(format, "\"", quotes)},
        {"escaped-references-" + std::to_string(cycles * 6) + format.extension,
         EscapedValue(format, cycle, cycles)},
    };
}

// The namespace prefixes each nested element of a signal list declares: as many attributes as an
// element of the program's formats may carry.
constexpr int kPrefixes = 256;

// A signal list of one item that holds `levels` elements inside one another, each declaring `prefixes`
// namespace prefixes (written as plain attributes when not `declaring`), around `names` elements of a
// prefix only the root declares.
std::string Namespaced(int levels, int prefixes, int names, bool declaring)
{
    std::string declarations;
    for (int i = 0; i < prefixes; ++i)
    {
        const std::string number = std::to_string(1000 + i).substr(1);
        declarations += std::string(declaring ? " xmlns:p" : " xmlnsXp") + number + "=\"u\"";
    }
    return "<Zantigo_Signal_List xmlns:p999=\"u\"><Item title=\"t\" data=\"0" + Repeated(",0", 223) + "\">" +
           Repeated("<d" + declarations + ">", levels) + Repeated("<p999:a/>", names) +
           Repeated("</d>", levels) + "</Item></Zantigo_Signal_List>";
}

std::vector<GeneratedInputs::Input> Documents(const Format& format, const Sizes& sizes = Sizes(16))
{
    const std::string& root = format.root;
    const std::string& extension = format.extension;
    const std::string deep = std::to_string(sizes.deep);
    const std::string uses = std::to_string(sizes.entityUses);
    return {
        {"nesting-" + deep + extension, Nested(root, sizes.deep - 1)},
        {"unclosed-" + std::to_string(sizes.unclosed) + extension, Unclosed(root, sizes.unclosed - 1)},
        {"entity-element-" + uses + extension, ByEntity(root, "<a>", sizes.entityUses)},
        {"entity-reference-" + uses + extension, ByEntity(root, "&#60;a>", sizes.entityUses)},
        {"utf7-" + uses + extension, InUtf7(root, sizes.entityUses)},
        {"declared-late-" + deep + extension, DeclaredLate(root, sizes.deep - 1)},
        {"attributes-" + std::to_string(sizes.attributes) + extension,
         ManyAttributes(format, sizes.attributes)},
        {"entity-multiplied-" + std::to_string(sizes.multipliedUses) + extension,
         Multiplied(format, sizes.multipliedUses)},
    };
}
}  // namespace

namespace GeneratedInputs
{
std::vector<Input> For(const std::string& target)
{
    if (target == "templatefile")
    {
        std::vector<Input> inputs = Documents({"Templates", ".xml", {"Item"}, "StartFreq"});
        inputs.push_back({"children-500000.xml", Children("Templates", 500000)});
        inputs.push_back(
            {"children-stopped-500000.xml", Children("Templates", 500000, kStopsAStricterReader)});
        inputs.push_back({"references-1250000.xml",
                          References("Templates", "<Item StartFreq=\"1\" EndFreq=\"2\"/>", kReferences)});
        return inputs;
    }
    if (target == "regionfile")
    {
        std::vector<Input> inputs = Documents({"KnownFreqRanges", ".xml", {"Range"}, "Name"});
        inputs.push_back({"children-100000.xml", Children("KnownFreqRanges", 100000)});
        inputs.push_back(
            {"children-stopped-100000.xml", Children("KnownFreqRanges", 100000, kStopsAStricterReader)});
        inputs.push_back({"references-1250000.xml",
                          References("KnownFreqRanges", "<Range Name=\"R\" StartFreq=\"1\" EndFreq=\"2\"/>",
                                     kReferences)});
        return inputs;
    }
    if (target == "archive")
        return ArchiveFiles(16);
    if (target == "signallist")
        return SignalListFiles(16);
    if (target == "settings")
    {
        std::vector<Input> inputs = SettingsDocuments();
        for (Input& input : inputs)
            input.bytes = SettingsFile(input.bytes);
        // A well-formed document's file cut in the middle of its array, as an interrupted copy or a
        // full disk leaves it: the entries of its first half and no size, which QSettings writes last.
        const std::string whole = SettingsFile("<Veltrano><Section><Key Value=\"" +
                                               std::string(kCutValue, 'x') + "\"/></Section></Veltrano>");
        inputs.push_back({"array-cut-half.ini", whole.substr(0, whole.size() / 2)});
        return inputs;
    }
    return {};
}

std::vector<Input> ArchiveFiles(int sixteenths)
{
    return ArchiveFiles(sixteenths, 16);
}

std::vector<Input> ArchiveFiles(int parts, int whole)
{
    const Sizes sizes(parts, whole);
    const Format archive{"SignalsArchive", ".xml", {"SignalEntries", "SignalEntry"}, "Comment"};
    std::vector<Input> inputs = Documents(archive, sizes);
    inputs.push_back({"nesting-" + std::to_string(sizes.millionsDeep) + ".xml",
                      Nested("SignalsArchive", sizes.millionsDeep)});
    inputs.push_back({"switched-nesting-" + std::to_string(sizes.deep) + ".xml",
                      SwitchedMidway(Nested("SignalsArchive", sizes.deep - 1))});
    inputs.push_back({"switched-attributes-" + std::to_string(sizes.attributes) + ".xml",
                      SwitchedMidway(ManyAttributes(archive, sizes.attributes))});
    return inputs;
}

std::vector<Input> SignalListFiles(int sixteenths)
{
    std::vector<Input> inputs =
        Documents({"Zantigo_Signal_List", ".xml", {"Item"}, "title"}, Sizes(sixteenths));
    // The declarations grow with the names: what resolving the names costs grows with both. The deep
    // list takes more levels of them. The list within a list's depth keeps its five levels at every
    // size, since past them it would be refused, not read, and takes more declarations on each, up to
    // the most an element may carry: smaller or larger, it is read to the same depth.
    const int deep = Sizes::Part(40, sixteenths);
    const int deepNames = Sizes::Part(40000, sixteenths);
    inputs.push_back({"namespaces-" + std::to_string(deep) + "x" + std::to_string(deepNames) + ".xml",
                      Namespaced(deep, kPrefixes, deepNames, true)});
    const int names = Sizes::Part(200000, sixteenths);
    inputs.push_back({"namespaces-5x" + std::to_string(names) + ".xml",
                      Namespaced(5, std::min(Sizes::Part(kPrefixes, sixteenths), kPrefixes), names, true)});
    return inputs;
}

std::vector<Input> SettingsDocuments()
{
    return Documents({"Veltrano", ".ini", {"Section", "Key"}, "Value"});
}

std::vector<Input> Escaped(const std::string& target)
{
    if (target == "regionfile")
        return EscapedFiles({"KnownFreqRanges", ".xml", {"Range"}, "Name"}, 1000000, 240000);
    if (target == "settings")
    {
        std::vector<Input> inputs =
            EscapedFiles({"Veltrano", ".ini", {"Section", "Key"}, "Value"}, 300000, 60000);
        for (Input& input : inputs)
            input.bytes = SettingsFile(input.bytes);
        return inputs;
    }
    return {};
}

std::string NamespacedSignalList(int levels, int names, bool declaring)
{
    return Namespaced(levels, kPrefixes, names, declaring);
}

std::string SwitchedMidway(const std::string& document)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
    // Read in UTF-8 after the declaration, a comment that never ends; read in UTF-16 from the first
    // byte, the same a little further on.
    std::string text = declaration + "<!--";
    if (text.size() % 2 != 0)
        text += ' ';
    text += Utf16("<!--");
    // The reader goes on at the character after the declaration, in UTF-16: twice as many bytes in.
    text += std::string(2 * declaration.size() - text.size(), ' ');
    return text + Utf16(document);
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
