#include "host/window/BezelPicture.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h> // after <cstdio>: it needs FILE and size_t

namespace {
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
};

void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->escape, 1);
}
} // namespace

QImage DecodeJpeg(const uint8_t* data, size_t size) {
  if (!data || size == 0) return {};
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  // The image lives outside the jump's reach so that an error frees it normally.
  QImage* image = new QImage();
  if (setjmp(error.escape)) {
    jpeg_destroy_decompress(&info);
    delete image;
    return {};
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  *image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                  QImage::Format_RGB888);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  QImage result = *image;
  delete image;
  return result;
}

QImage LoadBezelPicture() {
  Q_INIT_RESOURCE(Window); // the resource lives in a static library: link it in
  QFile file(":/pelora/Bezel.jpg");
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return DecodeJpeg(reinterpret_cast<const uint8_t*>(bytes.constData()),
                    static_cast<size_t>(bytes.size()));
}
