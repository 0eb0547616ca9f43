// The test page of the printer settings: a few lines (the company, the date, the printer
// and paper) and a ruler with a mark every 10 mm across the width the layout prints on, so
// that the one who holds it sees at once whether the width is right.
#pragma once

#include "base/Paper.h"

#include <QByteArray>

#include <string>
#include <vector>

QByteArray TestPagePdf(const Paper& paper, const std::vector<std::string>& lines);
