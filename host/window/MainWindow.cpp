#include "host/window/MainWindow.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include <fcntl.h>
#include <unistd.h>

#include "display/FrameBuffer.h"
#include "host/CardFolder.h"
#include "host/CardWatch.h"
#include "host/NmeaFramer.h"
#include "host/window/BezelPicture.h"

namespace {
constexpr int ClientWidth = 1070, ClientHeight = 496, StatusBarHeight = 19;
} // namespace

void KeyImage::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
}

void KeyImage::mouseReleaseEvent(QMouseEvent* event) {
  if (pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos()))
    emit clicked();
  pressed_ = false;
}

void LampShape::SetBrushColor(const QColor& colour) {
  if (colour == colour_) return;
  colour_ = colour;
  update();
}

void LampShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(colour_);
  p.setBrush(colour_);
  p.drawEllipse(QRectF(0.5, 0.5, width() - 1, height() - 1));
}

TfrmMain::TfrmMain() : core_(*this) {
  setWindowTitle("Pelora EFIS Orbex 2 Simulator");
  QMenu* file1 = menuBar()->addMenu("&File");
  QAction* exit1 = file1->addAction("&Exit");
  exit1->setObjectName("Exit1");
  connect(exit1, &QAction::triggered, this, &TfrmMain::Exit1Click);

  auto* client = new QWidget(this);
  client->setFixedSize(ClientWidth, ClientHeight - StatusBarHeight);
  setCentralWidget(client);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setFixedHeight(StatusBarHeight);
  StatusBar1->setSizeGripEnabled(false);
  setStatusBar(StatusBar1);
  // The card's notice stands in the status bar for as long as the card is not one this
  // window writes: a widget of its own, which the status tips of the menu do not wipe out.
  cardNotice_ = new QLabel(StatusBar1);
  cardNotice_->setObjectName("CardFolderNotice");
  StatusBar1->addWidget(cardNotice_, 1);
  cardNotice_->hide();

  BuildBezel(client);
  BuildTabs(client);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(100);
  Timer1->setTimerType(Qt::PreciseTimer);
  connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);

  ComPort1 = new ComPort(this);
  connect(ComPort1, &ComPort::RxChar, this, &TfrmMain::ComPort1RxChar);

  connect(&workingFolderWatch_, &QFileSystemWatcher::directoryChanged, this,
          [this] { core_.WorkingFolderChanged(); });

  // A single fixed border with only the system menu (no minimise, maximise or resize),
  // the client area of the form's design, centred.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(ClientWidth, menuBar()->sizeHint().height() + ClientHeight);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

TfrmMain::~TfrmMain() {
  SetCardFolderNotice(nullptr);
  core_.FormDestroy();
}

void TfrmMain::BuildBezel(QWidget* client) {
  Image1 = new QLabel(client);
  Image1->setObjectName("Image1");
  Image1->setGeometry(0, 0, 550, 477);
  Image1->setScaledContents(true); // the photograph is stretched to the image
  const QImage bezel = LoadBezelPicture();
  if (!bezel.isNull()) Image1->setPixmap(QPixmap::fromImage(bezel));

  panel_ = new DisplayPanel();
  Panel1 = QWidget::createWindowContainer(panel_, client);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(34, 65, 480, 273);
  Panel1->setStyleSheet("background: black");

  KeyImage** keys[] = {&Image2, &Image3, &Image4, &Image5, &Image7};
  const char* names[] = {"Image2", "Image3", "Image4", "Image5", "Image7"};
  void (TfrmMain::*handlers[])() = {&TfrmMain::Image2Click, &TfrmMain::Image3Click,
                                    &TfrmMain::Image4Click, &TfrmMain::Image5Click,
                                    &TfrmMain::Image7Click};
  for (int k = 0; k < 5; ++k) {
    *keys[k] = new KeyImage(client);
    (*keys[k])->setObjectName(names[k]);
    (*keys[k])->setGeometry(24 + 80 * k, 416, 41, 41);
    (*keys[k])->setCursor(Qt::PointingHandCursor);
    connect(*keys[k], &KeyImage::clicked, this, handlers[k]);
  }
  Image8 = new KeyImage(client);
  Image8->setObjectName("Image8");
  Image8->setGeometry(464, 400, 49, 49);
  Image8->setCursor(Qt::PointingHandCursor);
  connect(Image8, &KeyImage::clicked, this, &TfrmMain::Image8Click);

  auto button = [&](QPushButton*& b, const char* name, const char* caption, QRect geometry,
                    void (TfrmMain::*handler)()) {
    b = new QPushButton(caption, client);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, handler);
  };
  button(Button3, "Button3", "+", QRect(456, 448, 33, 25), &TfrmMain::Button3Click);
  button(Button4, "Button4", "-", QRect(496, 448, 33, 25), &TfrmMain::Button4Click);
  button(Button1, "Button1", "&On", QRect(88, 16, 75, 25), &TfrmMain::Button1Click);
  button(Button2, "Button2", "&Off", QRect(168, 16, 75, 25), &TfrmMain::Button2Click);

  Shape1 = new LampShape(client);
  Shape1->setObjectName("Shape1");
  Shape1->setGeometry(48, 16, 25, 25);
}

QWidget* TfrmMain::BuildScrollBarRow(const ScrollBarDesign& d, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  auto* caption = new QLabel(d.Caption, row);
  caption->setFixedWidth(d.Tab == 2 ? 90 : 92);
  auto* bar = new QScrollBar(Qt::Horizontal, row);
  bar->setObjectName(QString("ScrollBar%1").arg(d.Bar));
  bar->setRange(d.Min, d.Max);
  bar->setValue(d.Position); // design positions reach the firmware only when moved
  bar->setPageStep(std::max(1, (d.Max - d.Min) / 20));
  bar->setMinimumWidth(d.Tab == 2 ? 90 : 220);
  auto* value = new QLabel("0", row);
  value->setObjectName(QString("Label%1").arg(d.Label));
  value->setFixedWidth(d.Tab == 2 ? 48 : 80);
  layout->addWidget(caption);
  layout->addWidget(bar, 1);
  layout->addWidget(value);
  ScrollBar[d.Bar] = bar;
  Label[d.Label] = value;
  return row;
}

void TfrmMain::BuildTabs(QWidget* client) {
  PageControl1 = new QTabWidget(client);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setGeometry(552, 0, 513, 473);
  QWidget* tabs[TabCount];
  QVBoxLayout* tabLayouts[TabCount];
  for (int t = 0; t < TabCount; ++t) {
    tabs[t] = new QWidget();
    tabs[t]->setObjectName(QString("TabSheet%1").arg(t + 1));
    PageControl1->addTab(tabs[t], TabCaptions[t]);
  }
  // The EMS tab holds two columns of groups; the others one.
  auto* emsColumns = new QHBoxLayout(tabs[2]);
  emsColumns->setContentsMargins(4, 4, 4, 4);
  auto* emsLeft = new QVBoxLayout();
  auto* emsRight = new QVBoxLayout();
  emsColumns->addLayout(emsLeft, 1);
  emsColumns->addLayout(emsRight, 1);
  for (int t : {0, 1, 3}) {
    tabLayouts[t] = new QVBoxLayout(tabs[t]);
    tabLayouts[t]->setContentsMargins(6, 6, 6, 6);
    tabLayouts[t]->setSpacing(4);
  }
  tabLayouts[2] = emsLeft;

  QGroupBox* group = nullptr;
  QVBoxLayout* groupLayout = nullptr;
  const char* groupName = nullptr;
  for (const ScrollBarDesign& d : ScrollBarDesigns) {
    QVBoxLayout* target = tabLayouts[d.Tab];
    if (d.Tab == 2 && d.Group && std::string(d.Group) != " Thermocouples ") target = emsRight;
    if (!d.Group) {
      target->addWidget(BuildScrollBarRow(d, tabs[d.Tab]));
      group = nullptr;
      groupName = nullptr;
      continue;
    }
    if (d.Group != groupName) {
      group = new QGroupBox(d.Group, tabs[d.Tab]);
      groupLayout = new QVBoxLayout(group);
      groupLayout->setContentsMargins(6, 4, 6, 4);
      groupLayout->setSpacing(2);
      target->addWidget(group);
      groupName = d.Group;
    }
    groupLayout->addWidget(BuildScrollBarRow(d, group));
  }

  for (const CheckBoxDesign& d : CheckBoxDesigns) {
    auto* box = new QCheckBox(d.Caption, tabs[d.Tab]);
    box->setObjectName(QString("CheckBox%1").arg(d.Box));
    box->setChecked(d.Checked);
    const int n = d.Box;
    connect(box, &QCheckBox::toggled, this, [this, n](bool on) { core_.SetCheckBox(n, on); });
    (d.Tab == 2 ? emsRight : tabLayouts[d.Tab])->addWidget(box);
    CheckBox[d.Box] = box;
  }

  auto* comms = new QGroupBox(" Communcations Window ", tabs[0]);
  auto* commsLayout = new QVBoxLayout(comms);
  Memo1 = new QPlainTextEdit(comms);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  // The widget keeps what the core's store keeps: its newest lines.
  Memo1->setMaximumBlockCount(static_cast<int>(MemoStore::LineLimit));
  commsLayout->addWidget(Memo1);
  tabLayouts[0]->addWidget(comms, 1);
  Memo2 = new QPlainTextEdit(tabs[0]);
  Memo2->setObjectName("Memo2");
  Memo2->setVisible(false);

  // Hidden controls: the serial port's connect buttons and the developer diagnostics.
  auto hidden = [&](QPushButton*& b, const char* name, const char* caption) {
    b = new QPushButton(caption, tabs[0]);
    b->setObjectName(name);
    b->setVisible(false);
  };
  hidden(Button11, "Button11", "&AHRS Connect");
  hidden(Button5, "Button5", "&GPS Connect");
  hidden(Button12, "Button12", "&Disconnect");
  hidden(Button6, "Button6", "All");
  hidden(Button7, "Button7", "In Long");
  hidden(Button8, "Button8", "Internal Memory");
  hidden(Button9, "Button9", "Search");
  hidden(BitBtn1, "BitBtn1", "Icons");
  connect(Button11, &QPushButton::clicked, this, &TfrmMain::Button11Click);
  connect(Button5, &QPushButton::clicked, this, &TfrmMain::Button5Click);
  connect(Button12, &QPushButton::clicked, this, &TfrmMain::Button12Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TfrmMain::BitBtn1Click);
  connect(Button6, &QPushButton::clicked, this, &TfrmMain::Button6Click);
  connect(Button7, &QPushButton::clicked, this, &TfrmMain::Button7Click);
  connect(Button8, &QPushButton::clicked, this, &TfrmMain::Button8Click);
  connect(Button9, &QPushButton::clicked, this, &TfrmMain::Button9Click);

  for (int t : {0, 1, 3}) tabLayouts[t]->addStretch();
  emsLeft->addStretch();
  emsRight->addStretch();

#define PELORA_CONNECT_HANDLER(n)                                                                  \
  connect(ScrollBar[n], &QScrollBar::valueChanged, this, &TfrmMain::ScrollBar##n##Change);
  PELORA_SCROLLBAR_HANDLERS(PELORA_CONNECT_HANDLER)
#undef PELORA_CONNECT_HANDLER
}

void TfrmMain::FormCreate() {
  if (const char* failure = panel_->CreateRenderingContext())
    QMessageBox::information(this, "Pelora", failure);
  // The card's condition, when it is not a card this simulator writes, stands in the status
  // bar, where it hides nothing of the instrument, as the last card access found it. The
  // line is the host's, not one of the instrument's texts: the system's reason and a link's
  // target come in the user's locale.
  SetCardFolderNotice([this](const char* text) {
    cardNotice_->setText(text ? QString::fromLocal8Bit(text) : QString());
    cardNotice_->setVisible(text && *text);
  });
  ReachCardFolderAtStart();
  WatchWorkingFolder();
  core_.FormCreate();
  Timer1->start();
}

void TfrmMain::WatchWorkingFolder() {
  // Both watches are seen while the instrument is on (its loop pumps the events) and while
  // it is off. The working folder's sees SDCARD removed, made again or pointed elsewhere.
  const QString folder = QDir::currentPath();
  // A folder this user may not read cannot be watched (and Qt would say so on standard
  // error): the timer below asks for it.
  if (faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), R_OK, AT_EACCESS) == 0)
    workingFolderWatch_.addPath(folder);
  // The road to the card folder held has a watch of its own (host/CardWatch.h): the folders
  // on it, the folder itself and the mount table. Like the working folder's, it keeps no
  // card busy, and what it says is only a hint that the core's look then weighs. It is read
  // at once, so that it is quiet while the look waits for the firmware step in progress.
  // A timer asks the look as well, for what the watch cannot hear (no watch made, a folder
  // on the road that this user may not read): the look then walks the names outside the
  // card at each tick, and else only reads the watch, asking nothing of the card.
  if (cardLook_) return;
  cardLook_ = new QTimer(this);
  cardLook_->setInterval(100);
  connect(cardLook_, &QTimer::timeout, this, [this] { core_.WorkingFolderChanged(); });
  cardLook_->start();
  const int watch = CardWatchDescriptor();
  if (watch < 0) return;
  cardWatch_ = std::make_unique<QSocketNotifier>(watch, QSocketNotifier::Read);
  connect(cardWatch_.get(), &QSocketNotifier::activated, this, [this] {
    ReadCardWatch();
    core_.WorkingFolderChanged();
  });
}

void TfrmMain::PresentFrame() {
  panel_->Present(FrameBuffer);
}

void TfrmMain::ProcessMessages() {
  ShowMemo(); // the lines of the pass
  QCoreApplication::processEvents();
}

void TfrmMain::WaitWhileFirmwareWaits() {
  // Only the timer and the window system's own events: the controls' handlers run
  // between passes, not in the middle of a page.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                  QEventLoop::WaitForMoreEvents);
}

void TfrmMain::SetLamp(bool red) {
  Shape1->SetBrushColor(red ? QColor(0xFF, 0, 0) : QColor(0x80, 0, 0));
}

void TfrmMain::SetCaption(const char* text) {
  setWindowTitle(QString::fromLatin1(text));
}

void TfrmMain::SetLabel(int label, const char* text) {
  if (label >= 0 && label < static_cast<int>(Label.size()) && Label[label])
    Label[label]->setText(QString::fromLatin1(text));
}

void TfrmMain::AddMemoLine(const char*) {
  ++unshownMemoLines_;
}

void TfrmMain::ClearMemo() {
  Memo1->clear();
  unshownMemoLines_ = 0;
}

void TfrmMain::ShowMemo() {
  if (unshownMemoLines_ == 0) return;
  const MemoStore& memo = core_.Memo();
  const size_t count = memo.Count();
  // Many new lines: the widget is set anew from the whole store, cheaper than appending
  // them and letting it drop as many old ones.
  const bool anew = unshownMemoLines_ >= count || unshownMemoLines_ > MemoStore::LineLimit / 4;
  const size_t from = anew ? 0 : count - unshownMemoLines_;
  QString text;
  for (size_t i = from; i < count; ++i) {
    if (i > from) text += QLatin1Char('\n');
    const std::string& line = memo.Line(i);
    text += QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
  }
  if (anew) {
    Memo1->setPlainText(text);
    Memo1->moveCursor(QTextCursor::End); // the newest line in view, as appending leaves it
  } else {
    Memo1->appendPlainText(text);
  }
  unshownMemoLines_ = 0;
}

void TfrmMain::BitBtn1Click() {
  core_.BitBtn1Click();
  ShowMemo();
}
void TfrmMain::Button6Click() {
  core_.Button6Click();
  ShowMemo();
}
void TfrmMain::Button7Click() {
  core_.Button7Click();
  ShowMemo();
}
void TfrmMain::Button8Click() {
  core_.Button8Click();
  ShowMemo();
}
void TfrmMain::Button9Click() {
  core_.Button9Click();
  ShowMemo();
}

std::time_t TfrmMain::ReadClock() {
  return std::time(nullptr);
}

void TfrmMain::Button1Click() {
  core_.Button1Click();
}
void TfrmMain::Button2Click() {
  core_.RequestStop();
}

void TfrmMain::Exit1Click() {
  core_.RequestStop();
  QApplication::quit();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  core_.RequestStop();
  event->accept();
}

void TfrmMain::Timer1Timer() {
  core_.Timer1Timer();
  ShowMemo(); // the altitude sentence of a second step
}

void TfrmMain::Image2Click() {
  core_.KeyClick(1);
}
void TfrmMain::Image3Click() {
  core_.KeyClick(2);
}
void TfrmMain::Image4Click() {
  core_.KeyClick(3);
}
void TfrmMain::Image5Click() {
  core_.KeyClick(4);
}
void TfrmMain::Image7Click() {
  core_.KeyClick(5);
}
void TfrmMain::Image8Click() {
  core_.KeyClick(6);
}
void TfrmMain::Button3Click() {
  core_.KeyClick(7);
}
void TfrmMain::Button4Click() {
  core_.KeyClick(8);
}

void TfrmMain::Button11Click() {
  if (!ComPort1->Connected() && ComPort1->Open(19200)) ComPort1->SetDtr(true);
}

void TfrmMain::Button5Click() {
  if (!ComPort1->Connected()) ComPort1->Open(9600);
}

void TfrmMain::Button12Click() {
  if (ComPort1->Connected()) ComPort1->Close();
}

void TfrmMain::ComPort1RxChar(int) {
  static char buffer[10000];
  while (ComPort1->Connected() && ComPort1->BytesAvailable() > 0) {
    const qint64 count = ComPort1->Read(buffer, sizeof buffer);
    if (count <= 0) break;
    FrameNmeaBytes(reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(count));
  }
}

void TfrmMain::ScrollBarChange(int bar) {
  core_.ScrollBarChange(bar, ScrollBar[bar]->value());
}

#define PELORA_DEFINE_HANDLER(n)                                                                   \
  void TfrmMain::ScrollBar##n##Change() {                                                          \
    ScrollBarChange(n);                                                                            \
  }
PELORA_SCROLLBAR_HANDLERS(PELORA_DEFINE_HANDLER)
#undef PELORA_DEFINE_HANDLER
