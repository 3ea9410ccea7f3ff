// GTK needs its display opened once, on the thread that runs the tests.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests opens no display.
  if (!GTEST_FLAG_GET(list_tests) && !gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "no X display to open windows on\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
