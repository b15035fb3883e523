// The one translation unit that compiles stb's TrueType rasteriser and PNG writer (Debian's
// libstb-dev headers, used header-only so that the same code builds for WebAssembly). The
// target compiles it with -ffp-contract=off: the rasteriser's float steps must round alike on
// every platform.

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
