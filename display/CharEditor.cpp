// The character editor: the rings, the step with out-of-ring bytes mapped in, the drawing.
#include "display/CharEditor.h"

#include <array>
#include <cstring>

#include "display/Page.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"

namespace {

// 0x20 .. 0x7E and the NUL, made at compile time.
constexpr std::array<char, 0x7F - 0x20 + 1> PrintableSymbols = [] {
  std::array<char, 0x7F - 0x20 + 1> symbols{};
  for (int c = 0x20; c < 0x7F; ++c) symbols[c - 0x20] = static_cast<char>(c);
  return symbols;
}();

// A recalled call-sign byte outside the ring moves toward the digits and letters.
char StepOutsideCallSign(char c, int8_t direction) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (direction > 0) return u < '9' ? static_cast<char>(u + 1) : 'A';
  return u < '0' ? 'Z' : static_cast<char>(u - 1);
}

// A recalled registration byte outside the printable codes steps like any other; the text
// drawing skips a code its font lacks.
char StepOutsideByOne(char c, int8_t direction) {
  const unsigned char u = static_cast<unsigned char>(c);
  return static_cast<char>(direction > 0 ? u + 1 : u - 1);
}

} // namespace

const CharRing CallSignRing = {" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", StepOutsideCallSign};
const CharRing PrintableRing = {PrintableSymbols.data()};
const CharRing RegistrationRing = {PrintableSymbols.data(), StepOutsideByOne};

bool IsRingChar(const CharRing& ring, char c) {
  return c != 0 && ring.symbols && strchr(ring.symbols, c) != nullptr;
}

char StepRingChar(const CharRing& ring, char c, int8_t direction) {
  const char* symbols = ring.symbols;
  const size_t n = symbols ? strlen(symbols) : 0;
  if (n == 0) return c;
  if (IsRingChar(ring, c)) {
    const size_t i = static_cast<size_t>(strchr(symbols, c) - symbols);
    return direction > 0 ? symbols[(i + 1) % n] : symbols[(i + n - 1) % n];
  }
  if (ring.stepOutside) return ring.stepOutside(c, direction);
  // Outside the ring: the nearest symbol above (for +) or below (for -) by code, else the
  // ring's far end.
  const unsigned char u = static_cast<unsigned char>(c);
  int best = -1;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char s = static_cast<unsigned char>(symbols[i]);
    const bool beyond = direction > 0 ? s > u : s < u;
    if (!beyond) continue;
    if (best < 0) {
      best = static_cast<int>(i);
      continue;
    }
    const unsigned char b = static_cast<unsigned char>(symbols[best]);
    if (direction > 0 ? s < b : s > b) best = static_cast<int>(i);
  }
  if (best >= 0) return symbols[best];
  return direction > 0 ? symbols[0] : symbols[n - 1];
}

void DrawCharEditor(const char* text, uint8_t length) {
  if (!text) return;
  for (uint8_t i = 0; i < length; ++i) {
    const uint8_t colour = i == ListCursor ? ColourRed : ColourWhite;
    const uint16_t x = static_cast<uint16_t>(130 + 34 * i);
    if (text[i] == ' ') {
      DrawHLine(static_cast<uint16_t>(x - 10), static_cast<uint16_t>(x + 10), 200, colour);
    } else if (text[i] != 0) {
      char glyph[2] = {text[i], 0};
      DrawText(x, 160, glyph, 20, 0, colour);
    }
  }
}

CharKey HandleCharEditorKey(char* text, uint8_t length, const CharRing& ring) {
  const uint8_t key = TakeKey();
  if (!text || length == 0) return CharKey::None;
  if (ListCursor >= length) ListCursor = static_cast<uint8_t>(length - 1);
  switch (key) {
  case KeySoft1:
    return CharKey::Exit;
  case KeySoft2:
    return CharKey::Back;
  case KeyPush:
    if (ListCursor + 1 >= length) return CharKey::Completed;
    ++ListCursor;
    return CharKey::Moved;
  case KeyPlus:
  case KeyMinus:
    text[ListCursor] = StepRingChar(ring, text[ListCursor], key == KeyPlus ? 1 : -1);
    return CharKey::Changed;
  default:
    return CharKey::None;
  }
}
