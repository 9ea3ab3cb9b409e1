// TfrmMain: the simulator's main window. The bezel photograph with the display panel,
// the keys, the power buttons and the alarm lamp at the left; the sensor controls on
// four tabs at the right; the communications window; menu File > Exit.
#pragma once

#include <QCheckBox>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <array>
#include <memory>

#include "host/HostCore.h"
#include "host/window/ComPort.h"
#include "host/window/DisplayPanel.h"

// A key area over the bezel photograph (a TImage with OnClick).
class KeyImage : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;
signals:
  void clicked();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  bool pressed_ = false;
};

// Shape1: the alarm lamp, a circle filled and outlined in its brush colour.
class LampShape : public QWidget {
public:
  using QWidget::QWidget;
  void SetBrushColor(const QColor& colour);
  QColor BrushColor() const { return colour_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QColor colour_{0x80, 0, 0}; // maroon
};

// clang-format off
#define PELORA_SCROLLBAR_HANDLERS(X)                                                         \
  X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16)    \
  X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30)       \
  X(31) X(32) X(33) X(34) X(35) X(36) X(37) X(38) X(39) X(40) X(41) X(42) X(43)
// clang-format on

class TfrmMain : public QMainWindow, public HostInterface {
  Q_OBJECT
public:
  TfrmMain();
  ~TfrmMain() override; // FormDestroy

  // Window creation, after the window is shown: the rendering context (a message box on
  // failure), the card's condition and the watch on the working folder, the frame buffer,
  // the home page, and the time base from now on.
  void FormCreate();

  // HostInterface
  void PresentFrame() override;
  void ProcessMessages() override; // PumpMessages
  void WaitWhileFirmwareWaits() override;
  void SetLamp(bool red) override;
  void SetCaption(const char* text) override;
  void SetLabel(int label, const char* text) override;
  void AddMemoLine(const char* text) override;
  void ClearMemo() override;
  std::time_t ReadClock() override;
  bool SerialConnected() override { return ComPort1->Connected(); }

  HostCore& Core() { return core_; }
  DisplayPanel* Panel() const { return panel_; }
  QWidget* PanelWidget() const { return Panel1; }

  // The components, named as in the form description.
  QLabel* Image1 = nullptr;
  QWidget* Panel1 = nullptr;
  KeyImage *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr, *Image5 = nullptr,
           *Image7 = nullptr, *Image8 = nullptr;
  QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
  QPushButton *Button5 = nullptr, *Button11 = nullptr, *Button12 = nullptr; // COM1, hidden
  QPushButton *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr, *Button9 = nullptr,
              *BitBtn1 = nullptr; // diagnostics, hidden
  LampShape* Shape1 = nullptr;
  QPlainTextEdit *Memo1 = nullptr, *Memo2 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QTimer* Timer1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  ComPort* ComPort1 = nullptr; // COM1
  std::array<QScrollBar*, ScrollBarCount + 1> ScrollBar{};
  std::array<QCheckBox*, CheckBoxCount + 1> CheckBox{};
  std::array<QLabel*, 100> Label{};

public slots:
  void Button1Click(); // "&On"
  void Button2Click(); // "&Off"
  void Exit1Click();   // File > Exit
  void Timer1Timer();
  void Image2Click();
  void Image3Click();
  void Image4Click();
  void Image5Click();
  void Image7Click();
  void Image8Click();
  void Button3Click(); // "+"
  void Button4Click(); // "-"
  // The serial port's hidden controls; their port is wired by the serial module.
  void Button11Click(); // "&AHRS Connect"
  void Button5Click();  // "&GPS Connect"
  void Button12Click(); // "&Disconnect"
  // The hidden diagnostics; they write their listings into Memo1.
  void BitBtn1Click(); // "Icons"
  void Button6Click(); // "All"
  void Button7Click(); // "In Long"
  void Button8Click(); // "Internal Memory"
  void Button9Click(); // "Search"
  // OnRxChar of ComPort1: frames every available byte, in pieces of at most 10000.
  void ComPort1RxChar(int count);

public:
  // The change handler of each scroll bar (connected by function pointer).
#define PELORA_DECLARE_HANDLER(n) void ScrollBar##n##Change();
  PELORA_SCROLLBAR_HANDLERS(PELORA_DECLARE_HANDLER)
#undef PELORA_DECLARE_HANDLER

protected:
  void closeEvent(QCloseEvent* event) override; // FormClose

private:
  void BuildBezel(QWidget* client);
  void BuildTabs(QWidget* client);
  QWidget* BuildScrollBarRow(const ScrollBarDesign& d, QWidget* parent);
  void ScrollBarChange(int bar);
  // Brings Memo1 up to the core's memo store: the lines added since it was last shown, in
  // one piece (a listing of a large file adds its lines far faster than the widget takes
  // them one at a time). Called after each handler of the core that can add lines.
  void ShowMemo();
  // Lets go of the card as soon as SDCARD no longer names it (HostCore::
  // WorkingFolderChanged), from a watch on the working folder and the card's own watch.
  void WatchWorkingFolder();

  HostCore core_;
  DisplayPanel* panel_ = nullptr;
  QLabel* cardNotice_ = nullptr; // the card's notice in StatusBar1
  size_t unshownMemoLines_ = 0;  // lines of the store that Memo1 does not show yet
  // The working folder, where SDCARD is named: a card whose link is removed or repointed
  // is let go at once, not at the next card access. Destroyed before the core it calls.
  QFileSystemWatcher workingFolderWatch_;
  // The road to the card folder held (host/CardWatch.h): a folder on it moved, a link
  // repointed, the folder moved or removed, the card unmounted: it is let go at once too.
  // A timer looks as well, for what the watch cannot hear.
  std::unique_ptr<QSocketNotifier> cardWatch_;
  QTimer* cardLook_ = nullptr;
};
