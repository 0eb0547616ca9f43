// Text put into the web shop's XML and HTML answers: markup characters and line breaks
// as references, so that a value cannot change the answer's layout.
#pragma once

#include <string>

namespace webshopsim {

std::string MarkupText(const std::string& text);

}  // namespace webshopsim
