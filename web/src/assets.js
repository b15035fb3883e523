// Where the page finds its pictures and its core's wasm: files beside the page on a server. The
// one-file edition (rvfit.html) replaces this module with one that holds them as data: URLs.
export const inlined = false;

export function assetUrl(path) {
  return path;
}

// The core's wasm bytes where the page holds them itself; on a server the core fetches its file.
export function wasmBinary() {
  return null;
}
