// Test runner of the engine tests; "--update-golden" rewrites the golden files.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/golden.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--update-golden") == 0) korva::test::UpdateGoldenFiles() = true;
  }
  return RUN_ALL_TESTS();
}
