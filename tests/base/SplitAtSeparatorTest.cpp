/*
 * Tests SplitAtSeparator against a table of cases: it cuts the text at the first occurrence of the
 * separator into head and tail. The last test splits a record by feeding each tail back in as the
 * next text.
 */
#include "base/SplitAtSeparator.h"

#include <gtest/gtest.h>

struct SplitCase {
    std::string text, separator, head, tail;
};

class SplitAtSeparatorTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitAtSeparatorTest, CutsAtTheFirstOccurrence) {
    const SplitCase& c = GetParam();
    SplitResult result = SplitAtSeparator(c.text, c.separator);
    EXPECT_EQ(result.head, c.head);
    EXPECT_EQ(result.tail, c.tail);
}

// Cases to note: without a separator the whole text is the head; a text equal to the separator
// stays as head with an empty tail; an empty separator gives an empty head and the whole text as
// tail.
INSTANTIATE_TEST_SUITE_P(Table, SplitAtSeparatorTest,
                         ::testing::Values(SplitCase{"12;Jansen;Utrecht", ";", "12", "Jansen;Utrecht"},
                                           SplitCase{";x", ";", "", "x"}, SplitCase{"ab", ";", "ab", ""},
                                           SplitCase{"ab;", ";", "ab", ""}, SplitCase{"", ";", "", ""},
                                           SplitCase{";", ";", ";", ""}, SplitCase{"x", ";", "x", ""},
                                           SplitCase{"<sku>123</sku>", "sku>", "<", "123</sku>"},
                                           SplitCase{"ab", "", "", "ab"},
                                           SplitCase{"a;\"b\";\"c", ";\"", "a", "b\";\"c"}));

TEST(SplitAtSeparator, SameVariableAsTextAndTail) {
    std::string record = "1;2;3";
    std::string fields;
    while (!record.empty()) {
        SplitResult cut = SplitAtSeparator(record, ";");
        fields += "[" + cut.head + "]";
        record = cut.tail;
    }
    EXPECT_EQ(fields, "[1][2][3]");
}
