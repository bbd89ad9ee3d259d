#pragma once
// The window library speaks Windows-1252 like the files do; Qt speaks
// Unicode. Every text crosses here, and only here.

#include <QString>
#include <string>
#include <string_view>

namespace galvo {

QString ToQt(std::string_view cp1252);
std::string FromQt(const QString& text);

}  // namespace galvo
