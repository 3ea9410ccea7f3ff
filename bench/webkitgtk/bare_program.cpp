// A bare WebKitGTK program: a GTK 3 window with a web view loading the address it is given, and
// nothing else. Start-up and the process tree's memory of the program are measured against it.
//   webkitgtk_bare_program URL [WIDTHxHEIGHT]

#include "bare_web_view.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s URL [WIDTHxHEIGHT]\n", argv[0]);
    return 2;
  }
  gtk_init(&argc, &argv);
  int width = 1280, height = 720;
  orvanta::bench::read_size(argc > 2 ? argv[2] : nullptr, width, height);
  orvanta::bench::show_bare_web_view(WEBKIT_WEB_VIEW(webkit_web_view_new()), argv[1], width, height);
  gtk_main();
  return 0;
}
