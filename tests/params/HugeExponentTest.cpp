#include "params/XmlReading.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <limits>

namespace HugeExponentTestFile
{
// JUCE's number reader overflows a signed int on exponents of ten digits or
// more (found by fuzzing preset files; the sanitizer build reports it). Such
// text is read as the number it spells: infinite for a large exponent, zero
// for a large negative one, each with the mantissa's sign. So a value beyond
// the top of a parameter's range is at the top wherever it comes from.
TEST (HugeExponent, ReadsAsTheNumberItSpellsWhereverItComesFrom)
{
    constexpr auto infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ (XmlReading::readNumber (juce::String ("0.414e862426280975")), infinity);
    EXPECT_EQ (XmlReading::readNumber (juce::String ("-3E+00000000000000123456")), -infinity);
    EXPECT_EQ (XmlReading::readNumber (juce::String ("9e-123456789012")), 0.0);
    EXPECT_EQ (XmlReading::readNumber (juce::String ("0e862426280975")), 0.0);
    EXPECT_DOUBLE_EQ (XmlReading::readNumber (juce::String ("5E-0000000000000000001")), 0.5);   // leading zeros are no digits
    EXPECT_DOUBLE_EQ (XmlReading::readNumber (juce::String ("2.5e-3")), 0.0025);
    EXPECT_DOUBLE_EQ (XmlReading::readNumber (juce::String (" 0.75 e99999999999")), 0.75);   // the number ends at the space
    EXPECT_DOUBLE_EQ (XmlReading::readNumber (juce::var (0.25)), 0.25);

    ProcessorHarness host;
    auto element = juce::parseXML (R"(<ZUTRIAXFREE master_width="0.414e862426280975">
        <snapshot><snap_a master_width="0.3"/><snap_b master_width="9e-123456789012"/></snapshot></ZUTRIAXFREE>)");
    ASSERT_NE (element, nullptr);
    host.processor->restoreState (*element);
    EXPECT_EQ (host.processor->getNormalisedValue (ParamTable::masterWidth), 1.0f);

    host.processor->compareSwitch (true);
    EXPECT_EQ (host.processor->getNormalisedValue (ParamTable::masterWidth), 0.0f);
}

} // namespace HugeExponentTestFile
