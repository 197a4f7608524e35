#include <cstdio>

int main() {
    std::puts("vellmar-run: not built yet");
    return 0;
}
