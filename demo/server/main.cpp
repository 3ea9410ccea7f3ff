// orvanta-demo-server [PORT [FOLDER]]: serves the demo of the remote application on 127.0.0.1.

#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo_site.h"

// Binding is kept apart from listening so that the address is printed only once the port is held.
int main(int argc, char** argv) {
  const int port = argc > 1 ? std::atoi(argv[1]) : 47180;
  const std::string folder = argc > 2 ? argv[2] : ORVANTA_DEMO_DIR;
  httplib::Server server;
  if (!orvanta::demo::mount_demo_site(server, folder, {})) {
    std::fprintf(stderr, "demo folder not found: %s\n", folder.c_str());
    return 1;
  }
  if (!server.bind_to_port("127.0.0.1", port)) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%d (is another demo server running?)\n", port);
    return 1;
  }
  std::printf("Orvanta demo serving http://127.0.0.1:%d/\n", port);
  // The next call blocks while the server runs, so a buffered stdout, such as a pipe, would hold
  // this line back without the flush.
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
