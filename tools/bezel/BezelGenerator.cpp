// Renders the picture of the instrument's bezel shown behind the display in the main
// window: a dark housing with the display opening, five soft keys under the display,
// and the rotary control (whose push is the menu key) at the right. The key positions
// are those of the window's key areas. Usage: pelora-bezel OUTPUT.jpg
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <jpeglib.h> // after <cstdio>: it needs FILE and size_t

namespace {
constexpr int Width = 550, Height = 477;

struct Rgb {
  double r, g, b;
};

class Canvas {
public:
  Canvas() : px_(Width * Height, Rgb{30, 32, 36}) {}
  Rgb& At(int x, int y) { return px_[x + Width * y]; }
  // Blends colour c over pixel (x, y) with coverage a (0..1).
  void Blend(int x, int y, Rgb c, double a) {
    if (x < 0 || y < 0 || x >= Width || y >= Height || a <= 0) return;
    a = std::min(a, 1.0);
    Rgb& p = At(x, y);
    p = {p.r + (c.r - p.r) * a, p.g + (c.g - p.g) * a, p.b + (c.b - p.b) * a};
  }
  const std::vector<Rgb>& Pixels() const { return px_; }

private:
  std::vector<Rgb> px_;
};

// Signed distance from (x, y) to a rounded rectangle (negative inside).
double RoundRectDistance(double x, double y, double x0, double y0, double x1, double y1, double r) {
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const double hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
  const double dx = std::max(std::fabs(x - cx) - hx, 0.0);
  const double dy = std::max(std::fabs(y - cy) - hy, 0.0);
  const double inside = std::min(std::max(std::fabs(x - cx) - hx, std::fabs(y - cy) - hy), 0.0);
  return std::sqrt(dx * dx + dy * dy) + inside - r;
}

// Fills a rounded rectangle with a vertical gradient from top to bottom colour.
void FillRoundRect(Canvas& c, double x0, double y0, double x1, double y1, double r, Rgb top,
                   Rgb bottom) {
  for (int y = static_cast<int>(y0) - 1; y <= static_cast<int>(y1) + 1; ++y)
    for (int x = static_cast<int>(x0) - 1; x <= static_cast<int>(x1) + 1; ++x) {
      const double d = RoundRectDistance(x + 0.5, y + 0.5, x0, y0, x1, y1, r);
      const double t = std::clamp((y - y0) / (y1 - y0), 0.0, 1.0);
      const Rgb col{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                    top.b + (bottom.b - top.b) * t};
      c.Blend(x, y, col, 0.5 - d);
    }
}

// A round key: a shadow, a domed cap lit from the top left, and an optional knurled rim.
void DrawKey(Canvas& c, double cx, double cy, double r, bool knurled) {
  for (int y = static_cast<int>(cy - r - 4); y <= static_cast<int>(cy + r + 6); ++y)
    for (int x = static_cast<int>(cx - r - 4); x <= static_cast<int>(cx + r + 6); ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double d = std::sqrt(dx * dx + dy * dy);
      const double sd = std::sqrt((dx - 2) * (dx - 2) + (dy - 3) * (dy - 3));
      c.Blend(x, y, Rgb{8, 8, 10}, (r + 2.5 - sd) * 0.35);
      double shade = 95 - 40 * (dy / r) - 20 * (dx / r);
      if (knurled && d > r * 0.78) {
        const double angle = std::atan2(dy, dx);
        shade += 18 * std::sin(angle * 36);
      }
      const double v = std::clamp(shade, 20.0, 180.0);
      c.Blend(x, y, Rgb{v, v, v * 1.04}, r + 0.5 - d);
      if (d < r * 0.78 && knurled) c.Blend(x, y, Rgb{v * 0.8, v * 0.8, v * 0.85}, 0.6);
    }
}

bool WriteJpeg(const char* path, const Canvas& canvas) {
  FILE* f = fopen(path, "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = Width;
  cinfo.image_height = Height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(Width * 3);
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      const Rgb& p = canvas.Pixels()[x + Width * y];
      row[3 * x] = static_cast<JSAMPLE>(std::clamp(p.r, 0.0, 255.0));
      row[3 * x + 1] = static_cast<JSAMPLE>(std::clamp(p.g, 0.0, 255.0));
      row[3 * x + 2] = static_cast<JSAMPLE>(std::clamp(p.b, 0.0, 255.0));
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return fclose(f) == 0;
}
} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: pelora-bezel OUTPUT.jpg\n");
    return 2;
  }
  Canvas c;
  // The housing and its face.
  FillRoundRect(c, 4, 4, 545, 472, 26, Rgb{72, 74, 80}, Rgb{44, 46, 50});
  FillRoundRect(c, 12, 12, 537, 464, 20, Rgb{58, 60, 66}, Rgb{36, 38, 42});
  // The display opening around the 480 x 273 panel at (34, 65).
  FillRoundRect(c, 24, 55, 524, 348, 8, Rgb{14, 14, 16}, Rgb{22, 22, 26});
  FillRoundRect(c, 32, 63, 516, 340, 2, Rgb{0, 0, 0}, Rgb{0, 0, 0});
  // The lamp's seat at (48, 16) and the soft keys (41 x 41 at x 24 + 80 k, y 416).
  FillRoundRect(c, 44, 12, 77, 45, 16, Rgb{20, 20, 22}, Rgb{28, 28, 30});
  for (int k = 0; k < 5; ++k) DrawKey(c, 24 + 80 * k + 20.5, 416 + 20.5, 18.5, false);
  // The rotary control (49 x 49 at (464, 400)): its push is the menu key.
  FillRoundRect(c, 458, 394, 519, 455, 30, Rgb{20, 20, 22}, Rgb{26, 26, 28});
  DrawKey(c, 464 + 24.5, 400 + 24.5, 23.5, true);
  if (!WriteJpeg(argv[1], c)) {
    fprintf(stderr, "pelora-bezel: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
