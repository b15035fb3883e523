// The raster's text natively and in WebAssembly: renders texts at every font size and the two axis
// titles, prints FNV-1a hashes of the pixels and the PNG bytes. tools/wasm/check_text.sh compares.
#include "raster.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
using namespace rvfit;
std::uint64_t Fnv(const unsigned char* p, std::size_t n) { std::uint64_t h = 1469598103934665603ULL; for (std::size_t i = 0; i < n; ++i) { h ^= p[i]; h *= 1099511628211ULL; } return h; }
int main() {
  TRaster r(740, 500, clDiagramGrey);
  int y = 4;
  for (int size : {Font8pt, Font10pt, Font11pt, Font12pt})
    for (bool bold : {false, true}) {
      r.SetFont(size, bold); r.SetBrush(bold ? clWhite : clDiagramGrey); r.SetFontColor(bold ? clCurveRed : clBlack);
      r.TextOut(60, y, "Radialgeschwindigkeit 1000 -1500 \xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f \xc2\xb5m/s\xc2\xb2 \xe2\x98\x89 M\xe2\x98\x89");
      y += r.TextHeight() + 2;
    }
  r.SetFontColor(clBlack);
  r.DrawTitle(644, 262, "Zeit / Tage", Font12pt, false);
  r.DrawTitle(14, 334, "Radialgeschwindigkeit ( m/s )", Font12pt, true);
  const auto px = r.Pixels();
  std::printf("pixels %016llx\n", (unsigned long long)Fnv(reinterpret_cast<const unsigned char*>(px.data()), px.size() * 4));
  const auto png = EncodePng(r);
  std::printf("png %zu bytes %016llx\n", png.size(), (unsigned long long)Fnv(png.data(), png.size()));
}
