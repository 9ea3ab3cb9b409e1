// The panel covered by another top-level window and uncovered again, while no frame is being
// presented. Without a compositor the display server keeps no copy of a covered window: what
// the panel shows then is only what it draws on its expose.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/FrameBuffer.h"
#include "host/window/MainWindow.h"

namespace {

constexpr QRgb CoverColour = 0x00FF00;

QImage GrabPanel(DisplayPanel* panel) {
  return panel->screen()
      ->grabWindow(panel->winId(), 0, 0, 480, 273)
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Panel pixels that differ from what the frame shows: frame pixel (x, y) at panel pixel
// (x, y + 1), the panel's top row black. With no frame, every pixel should be black.
long PixelsUnlike(const QImage& shot, const uint8_t* frame) {
  if (shot.size() != QSize(480, 273)) return -1;
  long unlike = 0;
  for (int x = 0; x < 480; ++x) unlike += (shot.pixel(x, 0) & 0xFFFFFF) != 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const uint8_t v = frame ? frame[x + ScreenWidth * y] : 0;
      const uint32_t expected = v == 255 ? 0 : Palette[v];
      unlike += (shot.pixel(x, y + 1) & 0xFFFFFF) != expected;
    }
  return unlike;
}

long PixelsOfColour(const QImage& shot, QRgb colour) {
  long count = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) count += (shot.pixel(x, y) & 0xFFFFFF) == colour;
  return count;
}

// The main window shown and created, its panel exposed, as the other window tests start.
bool ShowAndCreate(TfrmMain& window) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  window.FormCreate();
  QElapsedTimer wait;
  wait.start();
  while (!window.Panel()->isExposed() && wait.elapsed() < 5000) QCoreApplication::processEvents();
  return window.Panel()->isExposed();
}

// A bright frameless window laid exactly over the panel, then taken away. Returns the
// pixels of the cover's colour that the panel showed while it was covered, so a caller can
// tell that the cover really lay over it.
long CoverAndUncover(DisplayPanel* panel) {
  long covered = 0;
  {
    QWidget cover(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    cover.setAutoFillBackground(true);
    QPalette palette = cover.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(CoverColour));
    cover.setPalette(palette);
    cover.setGeometry(QRect(panel->mapToGlobal(QPoint(0, 0)), QSize(480, 273)));
    cover.show();
    if (!QTest::qWaitForWindowExposed(&cover)) return 0;
    QElapsedTimer wait;
    wait.start();
    while (covered < 480 * 273 && wait.elapsed() < 3000) {
      QCoreApplication::processEvents();
      covered = PixelsOfColour(GrabPanel(panel), CoverColour);
    }
    cover.hide();
  }
  return covered;
}

// The panel's pixels once the uncovering's exposes are handled: polled, since the display
// server sends them in its own time; a panel that never redraws stays as it was.
long PixelsUnlikeOnceUncovered(DisplayPanel* panel, const uint8_t* frame) {
  QElapsedTimer wait;
  wait.start();
  long unlike = -1;
  do {
    QCoreApplication::processEvents();
    unlike = PixelsUnlike(GrabPanel(panel), frame);
  } while (unlike != 0 && wait.elapsed() < 3000);
  return unlike;
}

TEST(Window, AnUncoveredPanelShowsWhatItShowedWhileNoFrameIsPresented) {
  std::vector<uint8_t> frame(ScreenBytes, 0); // outlives the window, which keeps a pointer
  TfrmMain window;
  ASSERT_TRUE(ShowAndCreate(window));
  DisplayPanel* panel = window.Panel();

  // Before the first frame: black.
  ASSERT_EQ(PixelsUnlikeOnceUncovered(panel, nullptr), 0);
  EXPECT_EQ(CoverAndUncover(panel), 480 * 273);
  EXPECT_EQ(PixelsUnlikeOnceUncovered(panel, nullptr), 0);
  EXPECT_EQ(panel->Presented(), 0);

  // After a frame: that frame, as presented, though its buffer was drawn on since.
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) frame[x + ScreenWidth * y] = (x / 8 + y / 4) % 256;
  panel->Present(frame.data());
  ASSERT_EQ(panel->Presented(), 1);
  const std::vector<uint8_t> presented = frame;
  ASSERT_EQ(PixelsUnlikeOnceUncovered(panel, presented.data()), 0);
  for (uint8_t& v : frame) v = 15; // the firmware keeps drawing into its buffer
  EXPECT_EQ(CoverAndUncover(panel), 480 * 273);
  EXPECT_EQ(PixelsUnlikeOnceUncovered(panel, presented.data()), 0);
  EXPECT_EQ(panel->Presented(), 1); // showing it again is no presentation

  // The next presentation draws its own frame exactly.
  panel->Present(frame.data());
  EXPECT_EQ(panel->Presented(), 2);
  EXPECT_EQ(PixelsUnlikeOnceUncovered(panel, frame.data()), 0);
}

} // namespace
