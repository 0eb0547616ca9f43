// A line of the van stock (BusVoorraad.csv) after its stamp line.
#include "FuzzCheck.h"
#include "exchange/ListFormats.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(InputText(data, size));
    const std::optional<StockRow> row = ReadStockLine(line);
    if (!row) return 0;

    // Two numbers around the one ";", each exactly the value written there.
    const size_t separator = line.find(';');
    FUZZ_CHECK(separator != std::string::npos && line.find(';', separator + 1) == std::string::npos);
    FUZZ_CHECK(std::strtoll(line.substr(0, separator).c_str(), nullptr, 10) == row->apn);
    FUZZ_CHECK(std::strtoll(line.substr(separator + 1).c_str(), nullptr, 10) == row->aantal);

    const std::optional<StockRow> again = ReadStockLine(std::to_string(row->apn) + ";" + std::to_string(row->aantal));
    FUZZ_CHECK(again && again->apn == row->apn && again->aantal == row->aantal);
    return 0;
}
