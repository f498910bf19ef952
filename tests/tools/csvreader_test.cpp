#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/verbilo-db/csvreader.h"

namespace {

// Every record as "line: value|value|...".
std::vector<std::string> Records(const std::string& text)
{
    std::vector<std::string> records;
    const std::size_t unlimited = SIZE_MAX;
    ReadCsv(
        text,
        [&records](const TCsvRow& row) {
            std::string record = std::to_string(row.Line) + ":";
            for (std::size_t v = 0; v < row.Values.size(); ++v)
                record += (v ? "|" : "") + std::string(row.Values[v]);
            records.push_back(record);
        },
        unlimited);
    return records;
}

}  // namespace

TEST(CsvReader, ValuesComeBackWhateverTheirQuotes)
{
    const struct {
        std::string Text;
        std::vector<std::string> Records;
    } cases[] = {
        {"a,b\r\nc,d", {"1:a|b", "2:c|d"}},
        // Quotes doubled in several values of one record, beside plain ones.
        {"\"x\"\"1\"\"\",plain,\"\"\"\",\"y\"\"\"\n", {"1:x\"1\"|plain|\"|y\""}},
        {"\"two\nlines\",\"a, b\"\nnext,\"\"\n", {"1:two\nlines|a, b", "3:next|"}},
        // A CR that ends no line belongs to the value.
        {"a\rb,c\r\r\n", {"1:a\rb|c\r"}},
        {"\xEF\xBB\xBFw,t\n\n\"\"\n,\n", {"1:w|t", "4:|"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Records(c.Text), c.Records) << c.Text;
}
