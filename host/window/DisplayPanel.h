// Panel1: the instrument display, an OpenGL surface of 480 x 273 pixels on which the
// frame buffer is presented one point per lit pixel in its palette colour.
#pragma once

#include <QOpenGLContext>
#include <QWindow>

#include <cstdint>
#include <vector>

class DisplayPanel : public QWindow {
public:
  DisplayPanel();
  ~DisplayPanel() override;

  // Creates the rendering context and makes it current; on failure returns the message
  // to show, and the panel then draws nothing.
  const char* CreateRenderingContext();
  // One presentation: RenderFrame, then the buffer swap. Skipped while not exposed.
  void Present(const uint8_t* frame);
  // Frames presented; showing the last one again on an expose is not counted.
  long Presented() const { return presented_; }

protected:
  // Shows the last frame presented again, then FormPaint: redraws without a swap.
  void exposeEvent(QExposeEvent* event) override;
  void resizeEvent(QResizeEvent* event) override; // FormResize: the projection

private:
  bool MakeCurrent();
  void FormResize();
  void RenderFrame(const uint8_t* frame);
  void DrawFrameBuffer(const uint8_t* frame);
  void ShowLastPresented();

  QOpenGLContext* context_ = nullptr;
  bool usable_ = false;
  long presented_ = 0;
  const uint8_t* lastFrame_ = nullptr;
  // A copy of the frame last presented: the firmware draws on in its buffer between two
  // presentations, and an expose must show again what the panel showed.
  std::vector<uint8_t> shown_;
  bool anyShown_ = false;
  // Point lists reused by every frame: nothing is allocated per pass.
  std::vector<int16_t> vertices_;
  std::vector<uint8_t> colours_;
};
