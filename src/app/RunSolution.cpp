#include "app/RunSolution.h"

namespace vellmar {

std::optional<std::string> RunSolution::Prepare(const RunParameters&) {
    return std::nullopt;
}

std::optional<std::string> RunSolution::Finish(const RunParameters&) {
    return std::nullopt;
}

void RunSolution::Commit() {}

}  // namespace vellmar
