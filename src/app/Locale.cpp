#include "app/Locale.h"

#include <clocale>

namespace vellmar {

char LocaleDecimalSeparator() {
    const std::lconv* conventions = std::localeconv();
    if (conventions == nullptr || conventions->decimal_point == nullptr) {
        return '.';
    }
    const char* point = conventions->decimal_point;
    // Numbers are single-byte text throughout; a locale whose separator is missing or
    // takes more than one byte falls back to the full stop.
    if (point[0] == '\0' || point[1] != '\0') {
        return '.';
    }
    return point[0];
}

}  // namespace vellmar
