/*
 * Checks that line() and parse() agree on the one-line text form of a request, and that parse()
 * answers nullopt for a line that is not one.
 */
#include "Brelin/Core/InstanceRequest.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

TEST(InstanceRequest, EveryRequestReadsBackFromItsLine) {
    std::vector<InstanceRequest> requests{InstanceRequest{}};
    // Goes over the converter's own list, so a conversion added there is covered here without a
    // change to the test.
    for (const ClipboardConversion& conversion : ClipboardConverter::conversions())
        requests.push_back(InstanceRequest{conversion});
    for (const InstanceRequest& request : requests)
        EXPECT_EQ(InstanceRequest::parse(request.line()), request) << request.line();
    EXPECT_EQ(InstanceRequest{}.line(), "reopen");
    InstanceRequest vniToUnicode{ClipboardConversion{TextEncoding::vniWindows, TextEncoding::unicode}};
    EXPECT_EQ(vniToUnicode.line(), "convert-clipboard vniWindows unicode");
}

// Only a conversion the menus offer is carried out: none between two legacy encodings.
TEST(InstanceRequest, LinesThatAreNoRequestAreRefused) {
    // A line has to match exactly: a word too many, a shortened encoding name or a doubled space
    // is enough to refuse it.
    for (std::string_view line : {"", "reopen now", "convert-clipboard", "convert-clipboard vniWindows",
                                  "convert-clipboard vniWindows tcvn3", "convert-clipboard vni unicode",
                                  "convert-clipboard unicode  viqr", "quit"})
        EXPECT_EQ(InstanceRequest::parse(line), std::nullopt) << line;
}

} // namespace
} // namespace brelin
