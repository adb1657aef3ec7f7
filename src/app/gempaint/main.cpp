#include <cstdio>

int main() {
  std::puts("gempaint");
  return 0;
}
