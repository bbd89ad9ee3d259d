#include "host/QtImage.h"

namespace galvo {
namespace {

qsizetype Stride(const PixelBuffer& buffer) { return static_cast<qsizetype>(buffer.width()) * 4; }

}  // namespace

QImage WrapBuffer(PixelBuffer& buffer, QImage::Format format) {
  return QImage(reinterpret_cast<uchar*>(buffer.data()), buffer.width(), buffer.height(), Stride(buffer), format);
}

QImage WrapBuffer(const PixelBuffer& buffer, QImage::Format format) {
  return QImage(reinterpret_cast<const uchar*>(buffer.data()), buffer.width(), buffer.height(), Stride(buffer), format);
}

}  // namespace galvo
