// The decimal separator a form shows numbers with: which one a locale's decimal point text
// gives, a field's number rewritten between separators (and nothing else in its text), and
// a case typed with a comma giving the same case as the same case typed with full stops.

#include <gtest/gtest.h>

#include <string>

#include "app/CaseEntry.h"
#include "app/Locale.h"

namespace vellmar {
namespace {

TEST(Locale, SeparatorOfALocalesDecimalPoint) {
    struct Row {
        const char* point;
        char separator;
    };
    for (const Row& row : {Row{",", ','}, Row{".", '.'}, Row{"'", '\''}, Row{"", '.'},
                           Row{"\xd9\xab", '.'},  // Arabic decimal separator, two bytes
                           Row{",,", '.'}, Row{"7", '.'}, Row{"e", '.'}, Row{"E", '.'},
                           Row{"-", '.'}, Row{"\x7f", '.'}, Row{" ", '.'}}) {
        EXPECT_EQ(DecimalSeparatorOf(row.point), row.separator) << '"' << row.point << '"';
    }
}

TEST(Locale, OnlyTheNumbersOwnSeparatorChanges) {
    struct Row {
        const char* text;
        const char* comma;  //!< the text with ',' for '.'
    };
    for (const Row& row :
         {Row{"0.4", "0,4"}, Row{" -12.75 ", " -12,75 "}, Row{"+3.", "+3,"}, Row{".5", ",5"},
          Row{"1.5e-3", "1,5e-3"}, Row{"4.2 mm", "4,2 mm"}, Row{"2000 J/(kg.K)", "2000 J/(kg.K)"},
          Row{"2000.5 J/(kg.K)", "2000,5 J/(kg.K)"}, Row{"12", "12"}, Row{".", "."},
          Row{"-.e3", "-.e3"}, Row{"abc.5", "abc.5"}, Row{"", ""}, Row{"1.2.3", "1,2.3"}}) {
        EXPECT_EQ(WithDecimalSeparator(row.text, '.', ','), row.comma) << row.text;
        EXPECT_EQ(WithDecimalSeparator(row.comma, ',', '.'), row.text) << row.comma;
    }
}

TEST(Locale, CaseTypedWithACommaIsTheCaseTypedWithFullStops) {
    CaseEntry stops = DefaultCaseEntry();
    stops[EntryField::TubeDiameter] = {"4.5", "mm"};
    stops[EntryField::WallTemperature] = {"212.5", "℃"};
    const CaseEntry commas = EntryWithSeparator(stops, '.', ',');
    EXPECT_EQ(commas[EntryField::TubeDiameter].text, "4,5");
    EXPECT_EQ(commas[EntryField::WallTemperature].text, "212,5");
    EXPECT_EQ(commas[EntryField::WallTemperature].unit, "℃");

    const std::optional<Case> byStops = CaseOfEntry(stops, '.');
    const std::optional<Case> byCommas = CaseOfEntry(commas, ',');
    ASSERT_TRUE(byStops.has_value());
    ASSERT_TRUE(byCommas.has_value());
    EXPECT_EQ(byCommas->tube.diameter, 0.45);  // 4.5 mm in cm
    EXPECT_EQ(byCommas->tube.diameter, byStops->tube.diameter);
    EXPECT_EQ(byCommas->tube.length, byStops->tube.length);
    EXPECT_EQ(byCommas->temperatures.wall, byStops->temperatures.wall);
    EXPECT_EQ(byCommas->temperatures.inlet, byStops->temperatures.inlet);
    EXPECT_EQ(byCommas->thermal.density, byStops->thermal.density);
    EXPECT_EQ(byCommas->solution.tolerance, byStops->solution.tolerance);
    EXPECT_EQ(EntryWithSeparator(commas, ',', '.')[EntryField::TubeDiameter].text, "4.5");

    // Under a comma, a full stop is no decimal separator: the field says so.
    CaseEntry mixed = commas;
    mixed[EntryField::TubeDiameter].text = "4.5";
    const std::optional<std::string> message =
        CheckEntryField(mixed, EntryField::TubeDiameter, ',');
    ASSERT_TRUE(message.has_value());
    EXPECT_FALSE(CaseOfEntry(mixed, ',').has_value());
    mixed[EntryField::TubeDiameter] = {"0.45", "cm"};  // the field's own unit
    EXPECT_TRUE(CheckEntryField(mixed, EntryField::TubeDiameter, ',').has_value());
    const std::optional<Case> odd = CaseOfEntry(mixed, ',');
    EXPECT_FALSE(odd.has_value()) << odd->tube.diameter;
}

}  // namespace
}  // namespace vellmar
