// Fuzz target for reading a quantity written with its unit.
//
// Input: the first byte chooses the kind of quantity and the decimal separator, the rest is
// the text. Besides the sanitizers, it checks properties that must hold for every text:
// - a refused text raises UnitError and nothing else, with a bounded message;
// - an accepted value is finite;
// - an accepted value printed with 17 digits in the internal (cgs) units reads back to the
//   same double;
// - a flow rate reads as a volume or a mass and nothing else.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "units/QuantityFormat.h"
#include "units/QuantityParse.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "property violated: %s for \"%.*s\"\n", what,
                 static_cast<int>(text.size()), text.data());
    std::abort();
}

constexpr int kQuantities = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto quantity = static_cast<vellmar::Quantity>((data[0] >> 1) % kQuantities);
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    try {
        const double value = vellmar::ParseQuantity(text, quantity, separator);
        if (!std::isfinite(value)) {
            Fail("an accepted value is not finite", text);
        }
        const std::string printed =
            vellmar::FormatQuantity(value, quantity, vellmar::UnitSystem::Cgs, 17, separator);
        const double again = vellmar::ParseQuantity(printed, quantity, separator);
        if (std::bit_cast<std::uint64_t>(again) != std::bit_cast<std::uint64_t>(value)) {
            Fail("the printed value does not read back", text);
        }
    } catch (const vellmar::UnitError& e) {
        if (std::string_view(e.what()).size() > 1000) {
            Fail("an overlong message", text);
        }
    }

    try {
        const vellmar::FlowRate flow = vellmar::ParseFlowRate(text, separator);
        if (flow.kind != vellmar::Quantity::VolumeFlowRate &&
            flow.kind != vellmar::Quantity::MassFlowRate) {
            Fail("a flow rate of a third kind", text);
        }
    } catch (const vellmar::UnitError&) {
    }
    return 0;
}
