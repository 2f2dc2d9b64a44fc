// The check every XML file of the program passes before a parser sees it (deepest element, attributes
// per element, document type, encoding), on attribute-heavy text of 1 MB and 4 MB: its cost must grow
// with the text, not with the square of an element's attributes. Two shapes:
// - Items: elements of 200 attributes each, all within the limits, so the whole check runs (the markup
//   scan and the stream reader's count) over the whole text.
// - OneElement: a single element holding every attribute, refused by the markup scan.
// The bytes_per_second counter is the rate over the text; the 4 MB rows should take about four times
// the 1 MB rows.

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <string>

#include "xmlnesting.h"

namespace
{
constexpr int kMegabyte = 1 << 20;
constexpr int kAttributesPerItem = 200;

QByteArray Attributes(int first, int count)
{
    QByteArray text;
    for (int i = first; i < first + count; ++i)
        text += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i * 7) + "\"";
    return text;
}

// A template file of at least `bytes` bytes: items of 200 attributes each.
QByteArray Items(int bytes)
{
    QByteArray text = "<Templates>\n";
    while (text.size() < bytes)
        text += " <Item" + Attributes(0, kAttributesPerItem) + "/>\n";
    return text + "</Templates>\n";
}

// A template file of at least `bytes` bytes: one item holding every attribute.
QByteArray OneElement(int bytes)
{
    QByteArray text = "<Templates>\n <Item";
    for (int first = 0; text.size() < bytes; first += kAttributesPerItem)
        text += Attributes(first, kAttributesPerItem);
    return text + "/>\n</Templates>\n";
}

void Run(benchmark::State& state, const QByteArray& text, bool accepted)
{
    for (auto _ : state)
    {
        const bool within = XmlNesting::WithinDepth(text, 2);
        if (within != accepted)
        {
            state.SkipWithError("the check judged the text otherwise");
            return;
        }
        benchmark::DoNotOptimize(within);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["MB"] = static_cast<double>(text.size()) / kMegabyte;
}

void CheckItems(benchmark::State& state)
{
    Run(state, Items(static_cast<int>(state.range(0)) * kMegabyte), true);
}

void CheckOneElement(benchmark::State& state)
{
    Run(state, OneElement(static_cast<int>(state.range(0)) * kMegabyte), false);
}
}  // namespace

BENCHMARK(CheckItems)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckOneElement)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
