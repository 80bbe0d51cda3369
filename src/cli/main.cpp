#include <cstdio>

int main(int argc, char **argv)
{
    (void)argv;
    if (argc < 2) {
        std::fprintf(stderr, "usage: tessera-cli compile PROJECT_FOLDER [-o FILE] | dump IMAGE_FILE [--json]\n");
        return 2;
    }
    return 2;
}
