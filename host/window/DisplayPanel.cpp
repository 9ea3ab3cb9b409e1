#include "host/window/DisplayPanel.h"

#include <QSurfaceFormat>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

#include "display/FrameBuffer.h"

DisplayPanel::DisplayPanel()
    : shown_(ScreenBytes), vertices_(2 * ScreenBytes), colours_(3 * ScreenBytes) {
  setSurfaceType(QSurface::OpenGLSurface);
  QSurfaceFormat format;
  format.setVersion(2, 1);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setDepthBufferSize(32);
  format.setSwapInterval(0); // vsync would pace the firmware loop at the monitor's rate
  setFormat(format);
}

DisplayPanel::~DisplayPanel() {
  if (context_) {
    context_->doneCurrent();
    delete context_;
  }
}

const char* DisplayPanel::CreateRenderingContext() {
  context_ = new QOpenGLContext();
  context_->setFormat(requestedFormat());
  if (!context_->create()) {
    delete context_;
    context_ = nullptr;
    return "Creating Rendering Context failed.";
  }
  if (!context_->makeCurrent(this)) return "MakeCurrent of rendering context failed.";
  usable_ = true;
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  FormResize();
  return nullptr;
}

bool DisplayPanel::MakeCurrent() {
  return usable_ && context_->makeCurrent(this);
}

void DisplayPanel::FormResize() {
  const int w = width(), h = height();
  glViewport(0, -1, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluOrtho2D(0, w, h, -1);
  glMatrixMode(GL_MODELVIEW);
}

void DisplayPanel::resizeEvent(QResizeEvent*) {
  if (MakeCurrent()) FormResize();
}

void DisplayPanel::exposeEvent(QExposeEvent*) {
  if (!isExposed() || !MakeCurrent()) return;
  ShowLastPresented();
  // Then the repaint proper: the current frame into the back buffer only, so a repaint shows
  // no new frame.
  if (lastFrame_) RenderFrame(lastFrame_);
}

// Without a compositor the display server keeps nothing of a covered window: uncovered, the
// panel would show the other window's pixels until the next presentation, which may never
// come while the instrument is off. Black until the first frame was presented.
void DisplayPanel::ShowLastPresented() {
  if (anyShown_) {
    RenderFrame(shown_.data());
  } else {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();
  }
  context_->swapBuffers(this);
}

void DisplayPanel::DrawFrameBuffer(const uint8_t* frame) {
  GLsizei count = 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const uint8_t value = frame[x + ScreenWidth * y];
      if (value == 255) continue; // no palette colour: shows black
      const uint32_t c = Palette[value];
      if (c == 0) continue; // black is the clear colour
      vertices_[2 * count] = static_cast<int16_t>(x);
      vertices_[2 * count + 1] = static_cast<int16_t>(y);
      colours_[3 * count] = static_cast<uint8_t>(c >> 16);
      colours_[3 * count + 1] = static_cast<uint8_t>(c >> 8);
      colours_[3 * count + 2] = static_cast<uint8_t>(c);
      ++count;
    }
  glLoadIdentity();
  if (count == 0) return;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_SHORT, 0, vertices_.data());
  glColorPointer(3, GL_UNSIGNED_BYTE, 0, colours_.data());
  glDrawArrays(GL_POINTS, 0, count);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void DisplayPanel::RenderFrame(const uint8_t* frame) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawFrameBuffer(frame);
  glFlush();
}

void DisplayPanel::Present(const uint8_t* frame) {
  lastFrame_ = frame;
  if (!frame || !isExposed() || !MakeCurrent()) return;
  RenderFrame(frame);
  context_->swapBuffers(this);
  std::memcpy(shown_.data(), frame, ScreenBytes);
  anyShown_ = true;
  ++presented_;
}
