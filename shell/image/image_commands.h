#pragma once
// The image group's commands: images made from pixels, image files or paths, held in the calling
// window's resource table, and read back as pixels and size.
//
//   new        {rgba: bytes, width, height}  -> rid   (rgba must hold width x height x 4 bytes)
//   from_bytes {bytes}                       -> rid   (PNG or ICO)
//   from_path  {path}                        -> rid   (PNG or ICO file)
//   rgba       {rid}                         -> the pixels as raw bytes
//   size       {rid}                         -> {width, height}

#include <string>
#include <string_view>

#include "bridge/requests/command_request.h"
#include "bridge/requests/invoke_outcome.h"
#include "resources/resource_table.h"

namespace orvanta {

// The command is one of the image group's table (groups/image/image_table.h).
InvokeOutcome run_image_command(std::string_view command, const InvokePayload& payload,
                                ResourceTable& resources, const std::string& window_label);

}  // namespace orvanta
