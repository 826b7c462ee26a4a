// vankimp: analyser of the particle files of the VANK simulation program.
#include "application.h"

int main(int argc, char** argv) {
    return vankimp::runVankimp(argc, argv);
}
