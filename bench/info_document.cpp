// Extracting the data of a 50 MB information document: an ordinary van stock of short
// lines, beside a document whose data hold one line made of "]]" only, which the
// extraction cuts into 25 million pieces. Both must take time in proportion to their size;
// the floor is the same bytes copied once.
#include "exchange/InfoDocument.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
constexpr size_t kSize = size_t{50} << 20;
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<info>\r\n<document type=\"8\" name=\"busvoorraad\">\r\n";

// Each document is made once for the benchmarks that read it.
const std::string& NormalDocument() {
    static const std::string document = [] {
        std::string body = kHead + "<data><![CDATA[202401311000\r\n";
        for (int apn = 1; body.size() < kSize; ++apn)
            body += std::to_string(apn) + ";" + std::to_string(apn % 40) + "\r\n";
        return body + "1;1]]></data>\r\n</document>\r\n</info>\r\n";
    }();
    return document;
}

const std::string& BracketsDocument() {
    static const std::string document = [] {
        std::string body = kHead + "<data><![CDATA[202401311000\r\n";
        body.append(kSize - body.size(), ']');
        return body + "\r\n</document>\r\n</info>\r\n";
    }();
    return document;
}

// The floor: the same bytes copied once, as the extraction must at least do.
void CopyTheSameBytes(benchmark::State& state, const std::string& (*document)()) {
    const std::string& body = document();
    for (auto _ : state) {
        std::string copy(body);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

void Extract(benchmark::State& state, const std::string& (*document)()) {
    const std::string& body = document();
    for (auto _ : state) benchmark::DoNotOptimize(ExtractDocumentData(body));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
}  // namespace

BENCHMARK_CAPTURE(Extract, Normal50MB, NormalDocument)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Extract, Brackets50MB, BracketsDocument)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyTheSameBytes, Normal50MB, NormalDocument)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
