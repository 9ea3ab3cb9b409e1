// The two name editors (aircraft registration, call sign) on bytes a recalled settings file
// may hold outside their symbols: each key steps such a byte by its editor's own rule, the
// byte draws as its glyph or, without one, as nothing, and nothing past the eight positions
// changes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "display/Page.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/SettingsFile.h"
#include "instrument/SettingsRecord.h"
#include "menus/MiscSetup.h"
#include "menus/TransponderSetup.h"
#include "support/InstrumentFixture.h"

namespace {

enum class Editor { Registration, CallSign };

struct Case {
  Editor editor;
  unsigned char recalled;
  int key;
  unsigned char after;
};

// Registration: every byte steps by one code, "~" and the space joined.
// Call sign: outside the ring, + gives the next code below "9" and "A" above it, - gives
// "Z" below "0" and the code before above it.
const Case Cases[] = {
    {Editor::Registration, 0x01, 7, 0x02}, {Editor::Registration, 0x01, 8, 0x00},
    {Editor::Registration, 0x7F, 7, 0x80}, {Editor::Registration, 0x7F, 8, '~'},
    {Editor::Registration, 0x1F, 7, ' '},  {Editor::Registration, 0x00, 7, 0x01},
    {Editor::Registration, 0x00, 8, 0xFF}, {Editor::Registration, 0xFF, 7, 0x00},
    {Editor::Registration, 0xC8, 8, 0xC7}, {Editor::Registration, '~', 7, ' '},
    {Editor::Registration, ' ', 8, '~'},   {Editor::CallSign, '#', 7, '$'},
    {Editor::CallSign, '~', 7, 'A'},       {Editor::CallSign, '#', 8, 'Z'},
    {Editor::CallSign, '~', 8, '}'},       {Editor::CallSign, '/', 7, '0'},
    {Editor::CallSign, ':', 7, 'A'},       {Editor::CallSign, ':', 8, '9'},
    {Editor::CallSign, '@', 8, '?'},       {Editor::CallSign, 0x00, 7, 0x01},
    {Editor::CallSign, 0x00, 8, 'Z'},      {Editor::CallSign, 0x1F, 7, ' '},
    {Editor::CallSign, 'a', 8, '`'},       {Editor::CallSign, 0xB0, 7, 'A'},
    {Editor::CallSign, 0xB0, 8, 0xAF},     {Editor::CallSign, 0xFF, 8, 0xFE},
};

constexpr uint8_t Position = 3;

class NameEditorsTest : public InstrumentTest {
protected:
  void SetUp() override {
    PowerOn();
    Pass();
  }
  // The field of the editor inside a record.
  static char* Field(TSettingsRecord& r, Editor editor) {
    return editor == Editor::Registration ? r.AircraftRegistration : r.CallSign;
  }
  // A file whose field holds "ABCDEFGHI" (no NUL) with the byte at the position, recalled
  // through the settings file, then the editor open on the position.
  void RecallAndEdit(const Case& c) {
    TSettingsRecord record;
    memcpy(&record, &Settings, sizeof record);
    char* field = Field(record, c.editor);
    memcpy(field, "ABCDEFGHI", 9);
    field[Position] = static_cast<char>(c.recalled);
    card.Write("SETTINGS.JW", std::string(reinterpret_cast<const char*>(&record), sizeof record));
    RecallSettingsFromSdCard();
    CurrentPage =
        c.editor == Editor::Registration ? ShowEnterRegistrationPage : ShowEnterCallSignPage;
    ListCursor = Position;
    EditMode = 0;
  }
};

TEST_F(NameEditorsTest, RecalledBytesStepByTheirEditorsRule) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.editor == Editor::Registration ? "registration " : "call sign ")
                 << int(c.recalled) << " key " << c.key);
    RecallAndEdit(c);
    Pass();
    Key(c.key);
    const char* field = Field(Settings, c.editor);
    EXPECT_EQ(static_cast<unsigned char>(field[Position]), c.after);
    EXPECT_EQ(std::string(field, 9), std::string("ABC") + char(c.after) + "EFGHI");
    EXPECT_EQ(CurrentPage,
              c.editor == Editor::Registration ? ShowEnterRegistrationPage : ShowEnterCallSignPage);

    // The cell shows what the editor draws for the byte: a line for a space, its glyph,
    // or nothing for a code the font lacks.
    Pass();
    const unsigned char shown = c.after;
    const uint16_t x = 130 + 34 * Position;
    const auto cell = Reference([&] {
      if (shown == ' ') {
        DrawHLine(x - 10, x + 10, 200, 247);
      } else if (shown != 0) {
        const char glyph[2] = {static_cast<char>(shown), 0};
        DrawText(x, 160, glyph, 20, 0, 247);
      }
    });
    EXPECT_TRUE(RegionMatches(cell, x - 16, 150, x + 16, 210));
  }
}

} // namespace
