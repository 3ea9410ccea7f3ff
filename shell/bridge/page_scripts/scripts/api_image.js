// The `image` namespace: images held by the native side, by resource id.
// Bytes travel inside the JSON argument object, so typed arrays and buffers become number lists.
function byte_list(bytes) {
  if (bytes instanceof ArrayBuffer) return Array.from(new Uint8Array(bytes));
  if (ArrayBuffer.isView(bytes)) return Array.from(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength));
  return bytes;
}

class Image extends Resource {
  constructor(rid) {
    super(rid);
  }

  static async new(rgba, width, height) {
    return new Image(await invoke('plugin:image|new', { rgba: byte_list(rgba), width, height }));
  }

  static async fromBytes(bytes) {
    return new Image(await invoke('plugin:image|from_bytes', { bytes: byte_list(bytes) }));
  }

  static async fromPath(path) {
    return new Image(await invoke('plugin:image|from_path', { path }));
  }

  async rgba() {
    const pixels = await invoke('plugin:image|rgba', { rid: this.rid });
    return pixels instanceof ArrayBuffer ? new Uint8Array(pixels) : Uint8Array.from(pixels);
  }

  async size() {
    return invoke('plugin:image|size', { rid: this.rid });
  }
}

// An image as the native side takes it: a held image by its id, a file by its path, file bytes as
// a number list; nothing stays nothing.
function transformImage(image) {
  if (image === null || image === undefined) return null;
  if (image instanceof Resource) return image.rid;
  if (typeof image === 'string') return image;
  return byte_list(image);
}

const image = Object.freeze({ Image, transformImage });
