#include <iostream>

int main() {
  std::cerr << "ocelar-cli: todavía no disponible\n";
  return 2;
}
