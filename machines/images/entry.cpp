#include <cstdio>
#include <fstream>

#include "machines/images/images.h"

int main(int argc, char** argv) {
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "sample" && kind != "blank-board") {
        std::fputs("Usage: make_image sample|blank-board FILE\n", stderr);
        return 2;
    }
    std::ofstream file{argv[2], std::ios::binary};
    file << (kind == "sample" ? images::sample() : images::blank_board());
    file.close();
    if (!file) std::perror(argv[2]);
    return file ? 0 : 1;
}
