/*
 * Converts by way of UTF-8 in both directions, using the Cp1252 helpers.
 */
#include "host/QtText.h"

#include "core/Cp1252.h"

namespace galvo {

QString ToQt(std::string_view cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }

std::string FromQt(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

}  // namespace galvo
