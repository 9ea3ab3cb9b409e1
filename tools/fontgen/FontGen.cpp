// Renders the instrument's ten bitmap fonts from DejaVu Sans Bold through FreeType and
// writes them as C++ tables, one file per font named after its table. The fixed cells take
// the proportional face's digits too: its zero has no dot, which suits the large readouts
// better than the monospaced face.
//
//   pelora-fontgen FONT_DIR OUTPUT_DIR      writes OUTPUT_DIR/FontProportional8.cpp etc.
//   pelora-fontgen FONT_DIR --preview TEXT  prints TEXT in every font as ASCII art
//
// Each font is fitted to its fixed metrics: a horizontal and a vertical scale, the baseline
// row and a grey threshold per size; digits and spaces get their fixed widths, every other
// width is the rendered advance less the one-pixel gap the drawing adds, kept inside the
// size's range. The output depends only on the font files and the FreeType version, so the
// same machine always writes the same bytes; each file's first line names both versions.
// A fixed-cell file also defines the cell metrics the drawing reads, so they are written
// down once, here.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ProportionalSpec {
  const char* name;
  int size;
  int first, last;
  int height;
  int digitWidth, oneWidth, spaceWidth;
  int minWidth, maxWidth;
  int xScale64, yScale64; // pixels per em, 26.6 fixed point
  int baseline;           // row of the baseline, counted from the top row
  int threshold;          // grey level (0..255) from which a pixel is set
};

// The metrics (characters, height, digit, "1" and space widths, width range) are the
// instrument's; the scales, baselines and thresholds are the fitting of DejaVu Sans Bold
// to them.
const ProportionalSpec kProportional[] = {
    // name, size, first, last, height, digit, "1", space, min, max width,
    // x and y scale, baseline, threshold
    {"FontProportional8", 8, 0, 255, 16, 8, 7, 4, 3, 14, 832, 864, 13, 112},
    {"FontProportional9", 9, 32, 127, 19, 9, 9, 4, 4, 16, 922, 1088, 15, 112},
    {"FontProportional10", 10, 0, 255, 21, 11, 11, 5, 4, 21, 1088, 1152, 17, 112},
    {"FontProportional12", 12, 32, 127, 24, 12, 12, 6, 5, 21, 1200, 1408, 19, 112},
    {"FontProportional16", 16, 32, 127, 33, 16, 16, 8, 7, 27, 1568, 1920, 26, 112},
    {"FontProportional20", 20, 32, 127, 41, 19, 19, 10, 8, 34, 1840, 2432, 32, 112},
};

struct FixedSpec {
  const char* name;
  int sizeArgument;
  int columns, rows, stride;
  int last;
  int xScale64, yScale64;
  int baseline;
  int threshold;
};

const FixedSpec kFixed[] = {
    // name, size argument, columns, rows, stride, last code, x and y scale, baseline,
    // threshold
    {"FontFixed10", 10, 8, 16, 16, '9', 832, 1056, 14, 112},
    {"FontFixed12", 12, 10, 16, 32, 'Z', 1024, 1088, 14, 112},
    {"FontFixed20", 20, 16, 24, 48, '9', 1728, 1728, 21, 112},
    {"FontFixed30", 30, 23, 32, 92, '9', 2560, 2368, 29, 112},
};

// A glyph rendered to one bit per pixel, positioned relative to the pen and baseline.
struct Ink {
  int left = 0, top = 0; // bitmap_left, bitmap_top
  int width = 0, rows = 0;
  int advance = 0; // whole pixels, from the unhinted advance
  std::vector<uint8_t> bits;
  bool At(int x, int y) const { return bits[static_cast<size_t>(y) * width + x] != 0; }
};

// A finished glyph cell: width x height pixels.
struct Cell {
  int width = 0, height = 0;
  std::vector<uint8_t> bits;
  int cropped = 0; // ink pixels that did not fit the cell
  bool At(int x, int y) const { return bits[static_cast<size_t>(y) * width + x] != 0; }
};

bool gVerbose = false; // --preview also lists the pixels each glyph lost to its cell

bool HasShape(int code) {
  return (code >= 32 && code <= 126) || (code >= 160 && code <= 255);
}

bool Fail(const char* what, int error) {
  std::fprintf(stderr, "fontgen: %s failed (FreeType error %d)\n", what, error);
  return false;
}

bool Render(FT_Face face, int code, int threshold, Ink& ink) {
  ink = Ink{};
  const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
  if (index == 0) return true; // no shape in the font: an empty glyph
  if (int e = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP)) {
    return Fail("FT_Load_Glyph", e);
  }
  if (int e = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) {
    return Fail("FT_Render_Glyph", e);
  }
  const FT_Bitmap& bm = face->glyph->bitmap;
  ink.left = face->glyph->bitmap_left;
  ink.top = face->glyph->bitmap_top;
  ink.width = static_cast<int>(bm.width);
  ink.rows = static_cast<int>(bm.rows);
  ink.advance = static_cast<int>((face->glyph->linearHoriAdvance + 0x8000) >> 16);
  ink.bits.assign(static_cast<size_t>(ink.width) * ink.rows, 0);
  for (int y = 0; y < ink.rows; ++y) {
    for (int x = 0; x < ink.width; ++x) {
      ink.bits[static_cast<size_t>(y) * ink.width + x] = bm.buffer[y * bm.pitch + x] >= threshold;
    }
  }
  return true;
}

// Columns from the leftmost to the rightmost set pixel.
int InkWidth(const Ink& ink) {
  int lo = ink.width, hi = -1;
  for (int y = 0; y < ink.rows; ++y) {
    for (int x = 0; x < ink.width; ++x) {
      if (ink.At(x, y)) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
  }
  return hi < 0 ? 0 : hi - lo + 1;
}

// The cell row of each ink row, the first at y0. Ink that would rise above the cell (the
// accents of capitals in the small sizes) closes up the blank rows between accent and
// letter, keeping one, before anything is cut.
std::vector<int> RowsInCell(const Ink& ink, int y0) {
  std::vector<bool> blank(ink.rows, true);
  int firstInk = ink.rows;
  for (int y = 0; y < ink.rows; ++y) {
    for (int x = 0; x < ink.width; ++x) blank[y] = blank[y] && !ink.At(x, y);
    if (!blank[y]) firstInk = std::min(firstInk, y);
  }
  int excess = std::max(0, -(y0 + firstInk));
  std::vector<int> rowOf(ink.rows);
  int shift = 0;
  for (int y = ink.rows - 1; y >= 0; --y) {
    // A blank row below a blank row, with ink above both: one row of the gap may go.
    if (shift < excess && y > firstInk && blank[y] && blank[y - 1]) ++shift;
    rowOf[y] = y0 + y + shift;
  }
  return rowOf;
}

// Places ink into a cell of the given width: the rendered advance is centred on the cell,
// then the ink is moved inward where it would stick out; what is still wider is cut evenly.
Cell Place(const Ink& ink, int width, int naturalWidth, int height, int baseline) {
  Cell cell;
  cell.width = width;
  cell.height = height;
  cell.bits.assign(static_cast<size_t>(width) * height, 0);
  if (ink.width == 0) return cell;
  // Left and right end of the set pixels, so blank bitmap edges do not count.
  int inkMin = ink.width, inkMax = -1;
  for (int y = 0; y < ink.rows; ++y) {
    for (int x = 0; x < ink.width; ++x) {
      if (ink.At(x, y)) {
        inkMin = std::min(inkMin, x);
        inkMax = std::max(inkMax, x);
      }
    }
  }
  if (inkMax < 0) return cell;
  int x0 = ink.left + (width - naturalWidth) / 2; // cell column of bitmap column 0
  const int inkWidth = inkMax - inkMin + 1;
  if (inkWidth <= width) {
    if (x0 + inkMin < 0) x0 = -inkMin;
    if (x0 + inkMax >= width) x0 = width - 1 - inkMax;
  } else {
    x0 = -inkMin - (inkWidth - width) / 2;
  }
  const std::vector<int> rowOf = RowsInCell(ink, baseline - ink.top);
  for (int y = 0; y < ink.rows; ++y) {
    for (int x = 0; x < ink.width; ++x) {
      if (!ink.At(x, y)) continue;
      const int cx = x0 + x, cy = rowOf[y];
      if (cx < 0 || cx >= width || cy < 0 || cy >= height) {
        ++cell.cropped;
      } else {
        cell.bits[static_cast<size_t>(cy) * width + cx] = 1;
      }
    }
  }
  return cell;
}

bool SetScale(FT_Face face, int x64, int y64) {
  if (int e = FT_Set_Char_Size(face, x64, y64, 72, 72)) return Fail("FT_Set_Char_Size", e);
  return true;
}

bool BuildProportional(FT_Face face, const ProportionalSpec& s, std::vector<Cell>& cells) {
  if (!SetScale(face, s.xScale64, s.yScale64)) return false;
  cells.clear();
  for (int code = s.first; code <= s.last; ++code) {
    Ink ink;
    if (HasShape(code) && code != ' ' && !Render(face, code, s.threshold, ink)) return false;
    // The advance less the gap, widened where the ink reaches past it (j, f, slanted
    // capitals), so no glyph runs into its neighbour.
    int natural = ink.advance - 1;
    int width = std::clamp(std::max(natural, InkWidth(ink)), s.minWidth, s.maxWidth);
    if (code >= '0' && code <= '9') width = code == '1' ? s.oneWidth : s.digitWidth;
    if (!HasShape(code) || code == ' ' || code == 160) width = s.spaceWidth;
    if (ink.width == 0) natural = width;
    cells.push_back(Place(ink, width, natural, s.height, s.baseline));
    if (gVerbose && cells.back().cropped) {
      std::fprintf(stderr, "fontgen: size %d code %d loses %d pixels\n", s.size, code,
                   cells.back().cropped);
    }
  }
  return true;
}

// A glyph whose ink would not leave a free column in its cell (W, M, %) is rendered
// narrower until it does: there is no gap between fixed cells.
bool BuildFixed(FT_Face face, const FixedSpec& s, std::vector<Cell>& cells) {
  cells.clear();
  for (int code = ' '; code <= s.last; ++code) {
    Ink ink;
    int x64 = s.xScale64;
    for (int attempt = 0; attempt < 8 && code != ' '; ++attempt) {
      if (!SetScale(face, x64, s.yScale64) || !Render(face, code, s.threshold, ink)) return false;
      const int inkWidth = InkWidth(ink);
      if (inkWidth < s.columns) break;
      x64 = x64 * (s.columns - 1) / inkWidth;
    }
    cells.push_back(Place(ink, s.columns, ink.width ? ink.advance : s.columns, s.rows, s.baseline));
    if (gVerbose && cells.back().cropped) {
      std::fprintf(stderr, "fontgen: fixed %d code %d loses %d pixels\n", s.sizeArgument, code,
                   cells.back().cropped);
    }
  }
  return true;
}

std::string Describe(int code) {
  char text[32];
  if (code >= 33 && code <= 126 && code != '\\') {
    std::snprintf(text, sizeof text, "%d '%c'", code, code);
  } else {
    std::snprintf(text, sizeof text, "%d", code);
  }
  return text;
}

std::string Hex(uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X,", b);
  return text;
}

// Header, descriptors, then each glyph's rows, MSB first, ceil(width / 8) bytes a row.
void EmitProportional(std::string& out, const ProportionalSpec& s, const std::vector<Cell>& cells) {
  const int count = s.last - s.first + 1;
  std::vector<uint32_t> offsets;
  uint32_t offset = 8 + 4 * static_cast<uint32_t>(count);
  for (const Cell& c : cells) {
    offsets.push_back(offset);
    offset += static_cast<uint32_t>(c.height * ((c.width + 7) / 8));
  }
  const uint32_t total = offset;
  char line[160];
  std::snprintf(line, sizeof line,
                "\n// Size %d: codes %d to %d, %d rows; %u bytes.\nconst uint8_t %s[%u] = {\n",
                s.size, s.first, s.last, s.height, total, s.name, total);
  out += line;
  std::snprintf(line, sizeof line, "    0x00, 0x00, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x00, %d,\n",
                s.first & 0xFF, s.first >> 8, s.last & 0xFF, s.last >> 8, s.height);
  out += line;
  for (int i = 0; i < count; ++i) {
    const uint32_t o = offsets[i];
    std::snprintf(line, sizeof line, "    0x%02X, %2d, 0x%02X, 0x%02X,  // %s\n", (o >> 16) & 0xFF,
                  cells[i].width, o & 0xFF, (o >> 8) & 0xFF, Describe(s.first + i).c_str());
    out += line;
  }
  for (int i = 0; i < count; ++i) {
    const Cell& c = cells[i];
    out += "    // " + Describe(s.first + i) + ", width " + std::to_string(c.width) + "\n";
    const int rowBytes = (c.width + 7) / 8;
    for (int y = 0; y < c.height; ++y) {
      std::string bytes = "    ", art;
      for (int j = 0; j < rowBytes; ++j) {
        uint8_t b = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int x = 8 * j + bit;
          if (x < c.width && c.At(x, y)) b |= static_cast<uint8_t>(0x80 >> bit);
        }
        bytes += Hex(b);
      }
      for (int x = 0; x < c.width; ++x) art += c.At(x, y) ? '#' : '.';
      out += bytes + "  // " + art + "\n";
    }
  }
  out += "};\nconst uint32_t " + std::string(s.name) + "Bytes = sizeof " + s.name + ";\n";
}

// Column by column, one byte per band of 8 rows (top band first, bit k = row k), each
// glyph padded with zeros to the stride.
void EmitFixed(std::string& out, const FixedSpec& s, const std::vector<Cell>& cells) {
  const int bands = (s.rows + 7) / 8;
  const int total = static_cast<int>(cells.size()) * s.stride;
  char line[256];
  std::snprintf(line, sizeof line,
                "\n// Fixed cells of %d x %d for size %d: space to '%c', %d bytes a glyph.\n"
                "const uint8_t %s[%d] = {\n",
                s.columns, s.rows, s.sizeArgument, s.last, s.stride, s.name, total);
  out += line;
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    out += "    // " + Describe(static_cast<int>(' ' + i)) + "\n";
    std::vector<uint8_t> bytes;
    for (int x = 0; x < s.columns; ++x) {
      for (int band = 0; band < bands; ++band) {
        uint8_t b = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int y = 8 * band + bit;
          if (y < s.rows && c.At(x, y)) b |= static_cast<uint8_t>(1 << bit);
        }
        bytes.push_back(b);
      }
    }
    bytes.resize(static_cast<size_t>(s.stride), 0);
    for (size_t p = 0; p < bytes.size(); p += 16) {
      std::string text = "   ";
      for (size_t q = p; q < std::min(bytes.size(), p + 16); ++q) text += ' ' + Hex(bytes[q]);
      out += text + "\n";
    }
    // The bytes run in columns; the art shows the same glyph row by row.
    std::vector<std::string> art(s.rows);
    for (int y = 0; y < s.rows; ++y) {
      for (int x = 0; x < s.columns; ++x) art[y] += c.At(x, y) ? '#' : '.';
    }
    for (const std::string& a : art) out += "    // " + a + "\n";
  }
  out += "};\nconst uint32_t " + std::string(s.name) + "Bytes = sizeof " + s.name + ";\n";
  std::snprintf(line, sizeof line,
                "\n// The cell as the drawing reads it.\n"
                "const FixedFont %sCells = {\n"
                "    .glyphs = %s, .columns = %d, .rows = %d, .bands = %d, .stride = %d, "
                ".last = '%c'};\n",
                s.name, s.name, s.columns, s.rows, bands, s.stride, s.last);
  out += line;
}

void Preview(const std::vector<Cell>& cells, int first, const char* text, int gap) {
  int height = 0;
  for (const Cell& c : cells) height = std::max(height, c.height);
  std::string widths;
  for (const char* p = text; *p; ++p) {
    const int i = static_cast<unsigned char>(*p) - first;
    if (i >= 0 && i < static_cast<int>(cells.size()))
      widths += std::to_string(cells[i].width) + " ";
  }
  std::printf("widths %s\n", widths.c_str());
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (const char* p = text; *p; ++p) {
      const int i = static_cast<unsigned char>(*p) - first;
      if (i < 0 || i >= static_cast<int>(cells.size())) continue;
      const Cell& c = cells[i];
      for (int x = 0; x < c.width; ++x) row += c.At(x, y) ? '#' : '.';
      row += std::string(gap, ' ');
    }
    std::printf("%s\n", row.c_str());
  }
  std::printf("\n");
}

bool OpenFace(FT_Library lib, const std::string& path, FT_Face& face) {
  if (int e = FT_New_Face(lib, path.c_str(), 0, &face)) {
    std::fprintf(stderr, "fontgen: cannot open %s (FreeType error %d)\n", path.c_str(), e);
    return false;
  }
  return true;
}

// The face's version string ("Version 2.37"), printable ASCII only; the Unicode entries are
// UTF-16BE, whose ASCII characters have a zero high byte.
std::string FaceVersion(FT_Face face) {
  for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face); ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) || name.name_id != TT_NAME_ID_VERSION_STRING) continue;
    const bool wide =
        name.platform_id == TT_PLATFORM_APPLE_UNICODE || name.platform_id == TT_PLATFORM_MICROSOFT;
    std::string text;
    for (FT_UInt k = wide ? 1 : 0; k < name.string_len; k += wide ? 2 : 1) {
      const unsigned char c = name.string[k];
      if (c >= 32 && c < 127 && (!wide || name.string[k - 1] == 0)) text += static_cast<char>(c);
    }
    if (!text.empty()) return text;
  }
  return "of unknown version";
}

bool WriteFile(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", path.c_str());
    return false;
  }
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !ok) {
    std::fprintf(stderr, "fontgen: writing %s failed\n", path.c_str());
    return false;
  }
  return true;
}

// Writes every font into outDir, or previews text in each when text is given.
bool Generate(FT_Library lib, FT_Face sans, const std::string& outDir, const char* text) {
  // The regeneration test reads the FreeType version from the first line.
  FT_Int major = 0, minor = 0, patch = 0;
  FT_Library_Version(lib, &major, &minor, &patch);
  char first[160];
  std::snprintf(first, sizeof first,
                "// Generated by tools/fontgen with FreeType %d.%d.%d from DejaVu Sans Bold %s\n",
                major, minor, patch, FaceVersion(sans).c_str());
  const std::string header = std::string(first) +
                             "// (fonts-dejavu-core; Bitstream Vera and DejaVu licence). Do not "
                             "edit: rerun\n"
                             "//   pelora-fontgen /usr/share/fonts/truetype/dejavu display\n"
                             "#include \"display/Fonts.h\"\n";
  std::vector<Cell> cells;
  for (const ProportionalSpec& s : kProportional) {
    if (!BuildProportional(sans, s, cells)) return false;
    if (text) {
      Preview(cells, s.first, text, 1);
      continue;
    }
    std::string out = header;
    EmitProportional(out, s, cells);
    if (!WriteFile(outDir + "/" + s.name + ".cpp", out)) return false;
  }
  for (const FixedSpec& s : kFixed) {
    if (!BuildFixed(sans, s, cells)) return false;
    if (text) {
      Preview(cells, ' ', text, 0);
      continue;
    }
    std::string out = header;
    EmitFixed(out, s, cells);
    if (!WriteFile(outDir + "/" + s.name + ".cpp", out)) return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FONT_DIR OUTPUT_DIR | FONT_DIR --preview TEXT\n", argv[0]);
    return 2;
  }
  const bool preview = std::strcmp(argv[2], "--preview") == 0;
  if (preview && argc < 4) return 2;
  gVerbose = preview;
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return 1;
  FT_Face sans;
  bool ok = OpenFace(lib, std::string(argv[1]) + "/DejaVuSans-Bold.ttf", sans);
  if (ok) {
    ok = Generate(lib, sans, argv[2], preview ? argv[3] : nullptr);
    FT_Done_Face(sans);
  }
  FT_Done_FreeType(lib);
  return ok ? 0 : 1;
}
