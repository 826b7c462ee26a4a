// Loads the table named on the command line with libtabulo and prints one row per line.
#include <tabulo.h>

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: print_table FILE.csv\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    tabulo::api::TsDynpole table;
    try {
        tabulo::api::loadCsv(in, table);
    } catch (const tabulo::api::LoadError& e) {
        std::cerr << argv[1] << ": " << e.what() << '\n';
        return 1;
    }
    for (const auto& row : table) {
        for (std::size_t i = 0; i < row.size(); ++i)
            std::cout << (i ? " " : "") << row[i];
        std::cout << '\n';
    }
    return 0;
}
