// The program entry: the application titled "Pelora" and its main window.
#include <QApplication>
#include <QMessageBox>

#include <clocale>
#include <cstdio>
#include <exception>
#include <malloc.h>

#include "host/CardFolder.h"
#include "host/window/DisplayCheck.h"
#include "host/window/MainWindow.h"

int main(int argc, char** argv) {
  IgnoreFileSizeSignal();
  // Before Qt: without a display it would abort with a message about reinstalling.
  if (!DisplayReachable()) {
    std::fprintf(stderr, "%s\n", NoDisplayMessage);
    return 2;
  }
  // The software renderer frees and reallocates its scene memory every frame: keep the
  // heap from being trimmed and regrown each time.
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
  mallopt(M_TOP_PAD, 64 * 1024 * 1024);
  QApplication application(argc, argv);
  setlocale(LC_NUMERIC, "C"); // "%.1f" and atof with a dot, whatever the user's locale
  QApplication::setApplicationName("Pelora");
  try {
    TfrmMain frmMain;
    frmMain.show();
    frmMain.FormCreate();
    QApplication::exec();
    return 0;
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, "Pelora", e.what());
  }
  return 0;
}
