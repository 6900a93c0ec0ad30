#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::puts("usage: siege [--headless --frames N --screenshot FILE] [--data-dir DIR] [--level N]");
      return 0;
    }
  }
  std::puts("siege: the window is not built yet");
  return 0;
}
