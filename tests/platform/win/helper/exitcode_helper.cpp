// Test program started by the process tests:
//   exit N          ends with exit code N
//   sleep MS        sleeps, then ends with 0
//   args FILE ...   writes every argument after FILE on its own line into FILE
//   cwd FILE        writes the current folder into FILE
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "exit") == 0) return std::atoi(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "sleep") == 0) {
    usleep(static_cast<useconds_t>(std::atoi(argv[2])) * 1000);
    return 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "args") == 0) {
    FILE* f = std::fopen(argv[2], "w");
    if (!f) return 100;
    for (int i = 3; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    return 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "cwd") == 0) {
    char buf[4096];
    FILE* f = std::fopen(argv[2], "w");
    if (!f || !getcwd(buf, sizeof buf)) return 100;
    std::fprintf(f, "%s", buf);
    std::fclose(f);
    return 0;
  }
  return 99;
}
