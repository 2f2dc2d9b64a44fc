// The generator's signal-list reader on lists that name things with namespaces, or hold content in
// their items: names are read as written, in time that follows the file's size.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QVector>

#include "costratio.h"
#include "generatedinputs.h"
#include "generatorsignallist.h"
#include "sanitizerbuild.h"

namespace
{
using Block = CGeneratorSignalList::Block;
using Signal = CGeneratorSignalList::Signal;

}  // namespace

// A list has no namespaces. Resolving each prefixed name walked every declaration around it: an item
// holding five levels of 256 declarations around 400,000 such names took seconds, where the same file
// with plain attributes in their place takes milliseconds. Both read alike and in like time, each the
// best of three taken in turns.
TEST(ZantigoSignalList, NamesAreReadAsWrittenWhateverTheyDeclare)
{
    const int names = kAddressSanitizer ? 100000 : 400000;
    const QByteArray declaring = QByteArray::fromStdString(GeneratedInputs::NamespacedSignalList(5, names));
    const QByteArray plain =
        QByteArray::fromStdString(GeneratedInputs::NamespacedSignalList(5, names, false));
    ASSERT_EQ(declaring.size(), plain.size());
    ASSERT_TRUE(declaring.contains(" xmlns:p255=") && !plain.contains(" xmlns:p255="));
    const QVector<Signal> expected = {{QStringLiteral("t"), Block{}}};
    const auto read = [&expected](const QByteArray& file)
    {
        QVector<Signal> signalsRead;
        EXPECT_EQ(CGeneratorSignalList::Read(file, &signalsRead), CGeneratorSignalList::Error::None);
        EXPECT_EQ(signalsRead, expected);
    };
    const CostRatio cost = LeastThreadSecondsInTurns(
        3, [&] { read(plain); }, [&] { read(declaring); });
    // The two files differ in five elements' attribute names only; a reader that resolved the 400,000
    // names against 1,280 declarations took hundreds of times the plain file's time.
    EXPECT_TRUE(cost.SecondWithin(3)) << "plain, then declaring: " << cost;
}

// Lists within the format read as they always did: names as written, an item's content passed over to
// the deepest level a list may hold.
TEST(ZantigoSignalList, ListsWithinTheFormatReadAsBefore)
{
    // Band 0 at 433 MHz, a byte no control writes set apart.
    Block block{};
    block[0] = 1;
    block[12] = 0x68;
    block[13] = 0x9B;
    block[14] = 0x06;
    block[220] = 5;
    ASSERT_TRUE(CGeneratorSignalList::IsValidBlock(block.data()));
    const QByteArray data = CGeneratorSignalList::DataText(block).toUtf8();
    const QByteArray item = "<Item title=\"a\" data=\"" + data + "\"/>";
    const int inside = CGeneratorSignalList::kMaxDepth - 2;
    const struct
    {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"as the program writes it", CGeneratorSignalList::Write({{QStringLiteral("a"), block}})},
        {"a default namespace on the root",
         "<Zantigo_Signal_List xmlns=\"urn:x\">" + item + "</Zantigo_Signal_List>"},
        {"a prefixed attribute besides the item's own",
         "<Zantigo_Signal_List><Item xmlns:v=\"urn:v\" v:note=\"x\" title=\"a\" data=\"" + data +
             "\"/></Zantigo_Signal_List>"},
        {"a prefixed item", "<Zantigo_Signal_List xmlns:v=\"urn:v\"><v:Item title=\"a\" data=\"" + data +
                                "\"/></Zantigo_Signal_List>"},
        {"content to the deepest level", "<Zantigo_Signal_List><Item title=\"a\" data=\"" + data + "\">" +
                                             QByteArray("<b>").repeated(inside) +
                                             QByteArray("</b>").repeated(inside) +
                                             "</Item></Zantigo_Signal_List>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QVector<Signal> read;
        EXPECT_EQ(CGeneratorSignalList::Read(c.text, &read), CGeneratorSignalList::Error::None);
        EXPECT_EQ(read, QVector<Signal>({{QStringLiteral("a"), block}}));
    }
}

// Names are read as written, with no namespace around them: a prefix declared nowhere is part of the
// name, as in any list without namespaces, and the item is read. A reader that resolved prefixes
// refused such a list for its undeclared prefix.
TEST(ZantigoSignalList, APrefixDeclaredNowhereIsPartOfTheName)
{
    const QByteArray data = CGeneratorSignalList::DataText(Block{}).toUtf8();
    const struct
    {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"on an attribute besides the item's own",
         "<Zantigo_Signal_List><Item v:note=\"x\" title=\"a\" data=\"" + data + "\"/></Zantigo_Signal_List>"},
        {"on the item",
         "<Zantigo_Signal_List><v:Item title=\"a\" data=\"" + data + "\"/></Zantigo_Signal_List>"},
        {"on an element of the item's content",
         "<Zantigo_Signal_List><Item title=\"a\" data=\"" + data + "\"><v:b/></Item></Zantigo_Signal_List>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QVector<Signal> read;
        EXPECT_EQ(CGeneratorSignalList::Read(c.text, &read), CGeneratorSignalList::Error::None);
        EXPECT_EQ(read, QVector<Signal>({{QStringLiteral("a"), Block{}}}));
    }
}
