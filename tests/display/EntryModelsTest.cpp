// The shared entry models: digit entry (decimal and octal), the character editor with its
// rings, and the NO/YES confirmation.
#include <gtest/gtest.h>

#include <cstring>

#include "display/CharEditor.h"
#include "display/ConfirmPage.h"
#include "display/DigitEntry.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "support/InstrumentFixture.h"

namespace {

// A value too large for the digit count loads as all top digits (10000 in four decimal digits
// becomes 9999). In base 8 each digit above 7 is clamped on its own (1289 becomes 1277).
// EntryDigitsValue reads the digits back as a decimal number, so octal 1277 reads as 1277.
TEST(DigitEntryTest, LoadsClampedDigitsAndReadsThemBack) {
  struct Case {
    uint32_t value;
    uint8_t count;
    uint8_t base;
    const char* digits;
    uint32_t back;
  };
  const Case cases[] = {
      {1234, 4, 10, "1234", 1234},
      {7, 4, 10, "0007", 7},
      {10000, 4, 10, "9999", 9999}, // a meter past the page's largest entry
      {4294967295u, 8, 10, "99999999", 99999999},
      {1200, 4, 8, "1200", 1200},
      {1289, 4, 8, "1277", 1277}, // recalled digits outside the octal ring
      {99999999, 8, 8, "77777777", 77777777},
      {12345670, 8, 8, "12345670", 12345670},
      {12, 3, 10, "012", 12},
  };
  for (const Case& c : cases) {
    // Filling the array with 5 shows any digit written beyond the entry.
    memset(EntryDigits, 5, sizeof EntryDigits);
    LoadEntryDigits(c.value, 0, c.count, c.base);
    for (uint8_t i = 0; i < c.count; ++i)
      EXPECT_EQ(EntryDigits[i], c.digits[i] - '0') << c.value << " digit " << int(i);
    if (c.count < 8) {
      EXPECT_EQ(EntryDigits[c.count], 5) << "digits past the entry untouched";
    }
    EXPECT_EQ(EntryDigitsValue(0, c.count), c.back) << c.value;
  }
  LoadEntryDigits(9, 4, 1); // the tenths digit of the Hobbs time
  EXPECT_EQ(EntryDigits[4], 9);
  // Only EntryDigits[7] remains from start 7, so the count is cut to one digit and 123 clamps to
  // 9.
  LoadEntryDigits(123, 7, 3); // never past the eight digits
  EXPECT_EQ(EntryDigits[7], 9);
}

// Digits wrap within their base; a recalled 9 in base 8 goes up to 0 and down to 7.
TEST(DigitEntryTest, DigitsStepRoundTheirBase) {
  struct Case {
    uint8_t start;
    int8_t direction;
    uint8_t base;
    uint8_t expected;
  };
  const Case cases[] = {{9, 1, 10, 0}, {0, -1, 10, 9}, {4, 1, 10, 5}, {7, 1, 8, 0},
                        {0, -1, 8, 7}, {9, 1, 8, 0},   {9, -1, 8, 7}, {3, -1, 8, 2}};
  for (const Case& c : cases) {
    EntryDigits[2] = c.start;
    StepEntryDigit(2, c.direction, c.base);
    EXPECT_EQ(EntryDigits[2], c.expected)
        << int(c.start) << " dir " << int(c.direction) << " base " << int(c.base);
  }
}

// The call-sign ring runs A to Z, space, then 0 to 9 and back to A. The printable ring runs from
// space to "~". Characters outside a ring step by that ring's own rule, as the cases list.
TEST(CharRingTest, StepsFollowTheRingAndEachRingsRuleOutsideIt) {
  struct Case {
    const CharRing* ring;
    char start;
    int8_t direction;
    char expected;
  };
  const Case cases[] = {
      {&CallSignRing, 'Z', 1, ' '},
      {&CallSignRing, ' ', 1, '0'},
      {&CallSignRing, '9', 1, 'A'},
      {&CallSignRing, 'A', -1, '9'},
      {&CallSignRing, '0', -1, ' '},
      {&CallSignRing, ' ', -1, 'Z'},
      {&CallSignRing, '#', 1, '$'},
      {&CallSignRing, '~', 1, 'A'},
      {&CallSignRing, '#', -1, 'Z'},
      {&CallSignRing, '~', -1, '}'},
      {&RegistrationRing, '~', 1, ' '},
      {&RegistrationRing, ' ', -1, '~'},
      {&RegistrationRing, '\x01', 1, '\x02'},
      {&RegistrationRing, '\x7F', -1, '~'},
      {&PrintableRing, '~', 1, ' '},
      {&PrintableRing, ' ', -1, '~'},
      {&PrintableRing, 'A', 1, 'B'},
      {&PrintableRing, '\xFF', 1, ' '}, // past 0x7E: never a NUL
      {&PrintableRing, '\x7F', -1, '~'},
      {&PrintableRing, 0, 1, ' '},
      {&PrintableRing, '\x1F', -1, '~'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepRingChar(*c.ring, c.start, c.direction), c.expected)
        << "from " << int(static_cast<unsigned char>(c.start)) << " dir " << int(c.direction);
  }
  // All 256 bytes in both directions. For the registration ring, every code moves by one with wrap
  // at 0xFF: 0x00 down gives 0xFF, while "~" up gives a space and a space down gives "~".
  for (int b = 0; b < 256; ++b)
    for (int8_t d : {1, -1}) {
      // The search and waypoint texts: every byte lands in the ring.
      EXPECT_TRUE(IsRingChar(PrintableRing, StepRingChar(PrintableRing, char(b), d)));
      // A call-sign step never ends the sign early.
      EXPECT_NE(StepRingChar(CallSignRing, char(b), d), 0) << b;
      // A registration step is one code, "~" and the space joined.
      const int next = static_cast<unsigned char>(StepRingChar(RegistrationRing, char(b), d));
      const int expected = b == 0x7E && d > 0 ? 0x20 : b == 0x20 && d < 0 ? 0x7E : (b + d) & 0xFF;
      EXPECT_EQ(next, expected) << b << " dir " << int(d);
    }
}

class EditorPageTest : public InstrumentTest {};

// Eight editable characters plus a terminator.
char Text[9];
int Yes = 0, No = 0;
void SayYes() {
  ++Yes;
}
void SayNo() {
  ++No;
}
const ConfirmPage Question = {"GROUP", "QUESTION", {"ARE YOU SURE", "REALLY"}, SayYes, SayNo};
void ShowQuestion() {
  RunConfirmPage(Question);
}
const uint16_t DigitX[] = {210, 230, 250, 270};
const DigitEntry Code = {.count = 4, .x = DigitX};
// Each page pass draws the digits, then handles the pending key and records what it reported.
DigitKey LastDigitKey = DigitKey::None;
void ShowCode() {
  DrawEntryDigits(Code);
  LastDigitKey = HandleDigitEntryKey(Code);
}
CharKey LastCharKey = CharKey::None;
void ShowText() {
  DrawCharEditor(Text, 8);
  LastCharKey = HandleCharEditorKey(Text, 8, PrintableRing);
}

// Trace from 1200: key 8 lowers digit 0 to 0, key 7 raises digit 3 to 1, and key 6 on the last
// digit commits, giving 201. Key 3 does nothing, and each key is consumed so PendingKey returns to
// 0.
TEST_F(EditorPageTest, DigitPageDrawsTheCursorAndReportsTheKeys) {
  LoadEntryDigits(1200, 0, 4);
  ListCursor = 0;
  CurrentPage = ShowCode;
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(210, 160, "1", 20, 0, 247); }));
  EXPECT_TRUE(Shows([] { DrawText(230, 160, "2", 20, 0, 15); }));
  struct Step {
    int key;
    DigitKey result;
    uint8_t cursor;
  };
  const Step steps[] = {
      {8, DigitKey::Changed, 0},   {6, DigitKey::Moved, 1}, {3, DigitKey::None, 1},
      {6, DigitKey::Moved, 2},     {6, DigitKey::Moved, 3}, {7, DigitKey::Changed, 3},
      {6, DigitKey::Committed, 3}, {2, DigitKey::Back, 3},  {1, DigitKey::Exit, 3}};
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(LastDigitKey, s.result) << "key " << s.key;
    EXPECT_EQ(ListCursor, s.cursor) << "key " << s.key;
    EXPECT_EQ(PendingKey, 0);
  }
  EXPECT_EQ(EntryDigitsValue(0, 4), 201u);
}

// Position 6 holds a NUL and position 7 holds 0xFF. Key 7 turns the NUL into a space, and key 8
// steps 0xFF down to "~", so the name keeps eight characters with no early terminator. Key 6 on
// the last position completes the edit.
TEST_F(EditorPageTest, CharacterEditorDrawsSpacesAsLinesAndEditsInPlace) {
  memcpy(Text, "REG NO\x00\xFF", 8);
  Text[8] = 0;
  ListCursor = 0;
  CurrentPage = ShowText;
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(130, 160, "R", 20, 0, 247); }));
  EXPECT_TRUE(Shows([] { DrawHLine(222, 242, 200, 15); })); // position 3, a space
  Keys({6, 6, 6, 6, 6, 6}); // to position 6, a NUL from a recalled file
  Key(7);
  EXPECT_EQ(Text[6], ' ');
  Key(6);
  Key(8); // 0xFF steps down to "~"
  EXPECT_EQ(Text[7], '~');
  EXPECT_EQ(strlen(Text), 8u); // no NUL inside the name
  Key(6);
  EXPECT_EQ(LastCharKey, CharKey::Completed);
}

// The cursor starts on NO. Keys 1 to 5 are cleared without moving it, key 6 runs SayNo, key 7
// selects YES for SayYes, and key 8 goes back to NO.
TEST_F(EditorPageTest, ConfirmationSwitchesAndRunsTheChoice) {
  Yes = No = 0;
  ListCursor = 0;
  CurrentPage = ShowQuestion;
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("GROUP", "QUESTION"); }));
  EXPECT_TRUE(Shows([] { DrawText(260, 100, "ARE YOU SURE", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(260, 120, "REALLY", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(170, 200, "NO", 10, 0, 247); }));
  EXPECT_TRUE(Shows([] { DrawText(310, 200, "YES", 10, 0, 15); }));
  Keys({1, 2, 3, 4, 5}); // cleared without effect
  EXPECT_EQ(ListCursor, 0);
  Key(6);
  EXPECT_EQ(No, 1);
  Key(7);
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(310, 200, "YES", 10, 0, 247); }));
  Key(6);
  EXPECT_EQ(Yes, 1);
  Key(8);
  EXPECT_EQ(ListCursor, 0);
}

} // namespace
