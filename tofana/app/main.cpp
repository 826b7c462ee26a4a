// tofana: the LEIS time-of-flight workbench.
#include "application.h"

int main(int argc, char** argv) {
    return tofana::runTofana(argc, argv);
}
