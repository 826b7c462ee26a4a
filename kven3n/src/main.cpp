// kven3n: Monte Carlo simulation of light ions in a layered target. Works in the current folder:
// reads "kven.in" and "scoef.dat", writes "kven.out" and the console messages.
#include "kven3n.h"

#include <cstdio>
#include <exception>
#include <iostream>

int main() {
    std::ios::sync_with_stdio(false);
    try {
        kven3n::run_program(".", std::cout);
    } catch (const std::exception& e) {
        std::cout.flush();
        std::fprintf(stderr, "kven3n: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
